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

    // What its owner reaches by name: the content holds the dimmer and the box, and the box the message and the rows.
    const std::shared_ptr<Node>& content() const { return content_; }
    const std::shared_ptr<Node>& dimmer() const { return dimmer_; }
    const std::shared_ptr<Node>& alertbox() const { return alertbox_; }
    const std::shared_ptr<Node>& message() const { return message_; }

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

    std::shared_ptr<Node> dimmer_;
    std::shared_ptr<Node> message_;

    std::vector<Row> rows_;
};

} // namespace vosa::widgets
