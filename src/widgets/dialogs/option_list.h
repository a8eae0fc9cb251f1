#pragma once

#include "widgets/dialogs/dialog.h"

namespace vosa::widgets {

// A message with a column of choices under it, the last of them orange. While it has the pointer, hints and containers
// leave it alone. It does not scroll.
class OptionList : public Dialog {
public:
    Callback<void(std::size_t row)> hasClicked; // from 0

protected:
    struct Look {
        Color rowColor;
        double rowTextWidth;
        double textMargin; // in pixels
    };

    static constexpr double kRowHeight = 85;

    OptionList(const std::string& message, const std::vector<std::string>& titles, const Look& look);

    std::shared_ptr<Node> alertbox_; // the message's box, which carries the rows

private:
    static void addDivider(Node& box);
};

} // namespace vosa::widgets
