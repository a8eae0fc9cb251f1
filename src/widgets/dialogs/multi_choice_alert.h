#pragma once

#include "widgets/dialogs/option_list.h"

namespace vosa::widgets {

// A list to pick one entry from, in the middle of the screen. It adds a row for cancelling, whose number in
// `hasClicked` is the count of the options.
class MultiChoiceAlert final : public OptionList {
public:
    struct Options {
        std::string message;
        std::vector<std::string> options;
        std::string cancel;
        Color color = kGreen;
        host::Font font; // the app's `helvetica_thin` when none is given
    };

    explicit MultiChoiceAlert(const Options& options);
};

} // namespace vosa::widgets
