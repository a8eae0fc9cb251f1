#pragma once

#include "app/common.h"
#include "widgets/controls/toggle_button.h"

namespace vosa::app {

// A row for each language, in its own words, with a tick on the stored one.
class LanguageList final : public scene::Node {
public:
    LanguageList();

    Callback<void(Language)> chosen; // never with the ticked one

private:
    void addRow(Language language, const char* name);
    void tickClicked(widgets::ToggleButton& clicked, Language language);

    std::vector<std::shared_ptr<widgets::ToggleButton>> ticks_;
};

} // namespace vosa::app
