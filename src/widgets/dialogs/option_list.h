#pragma once

#include "widgets/dialogs/dialog.h"

namespace vosa::widgets {

// A message with a column of choices under it, the last of them orange. While it has the pointer, hints and containers
// leave it alone. It does not scroll.
class OptionList : public Dialog {
public:
    Callback<void(std::size_t row)> hasClicked; // from 0

    struct Row {
        std::shared_ptr<scene::Focusable> node;
        std::shared_ptr<Node> text;
    };

    // In the order of their titles, the last the orange one.
    const std::vector<Row>& rows() const { return rows_; }

protected:
    struct Look {
        Color rowColor;
        double rowTextWidth;
        double textMargin; // in pixels
    };

    static constexpr double kRowHeight = 85;

    OptionList(const std::string& message, const std::vector<std::string>& titles, const Look& look,
               host::Font font = {});

    std::shared_ptr<Node> alertbox_; // the message's box, which carries the rows

private:
    static void addDivider(Node& box);

    std::vector<Row> rows_;
};

} // namespace vosa::widgets
