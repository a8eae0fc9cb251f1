#pragma once

#include "widgets/dialogs/dialog.h"

namespace vosa::widgets {

// The confirmation box: a message over a dimmed screen, with one or two choices under it. The last is orange.
class Alert final : public Dialog {
public:
    struct Options {
        std::string message;
        std::optional<std::string> option1;
        std::optional<std::string> option2; // shown only beside a first
    };

    explicit Alert(const Options& options);

    Callback<void(Choice)> optionChosen;

private:
    void addOption(Choice choice, const std::string& title, Color color, Rect area);
};

} // namespace vosa::widgets
