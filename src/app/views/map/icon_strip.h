#pragma once

#include "app/views/map/header_section.h"

namespace vosa::app {

// The editor's second step: an icon for each kind of place, of which one can be chosen.
class IconStrip final : public HeaderSection {
public:
    IconStrip();

    // As it is to be found when it slides in. A type that has no icon leaves none chosen.
    void preset(std::string_view type);
    bool hasChoice() const { return chosen_.has_value(); }

    Callback<void(std::string_view type)> typeChosen;

private:
    void iconClicked(int number);
    void choose(Maybe<int> number, Duration time);

    std::vector<std::shared_ptr<Node>> highlights_;
    Maybe<int> chosen_;
};

} // namespace vosa::app
