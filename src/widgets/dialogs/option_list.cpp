/*
 * Builds a dimmed screen with a message box and a column of rows that hang from the box. The rows
 * are children of the box, so a subclass places the whole list by moving alertbox_ after this
 * constructor has run.
 */
#include "widgets/dialogs/option_list.h"

#include "scene/scene.h"

namespace vosa::widgets {
namespace {

constexpr Color kDimmerColor = rgb(0x312232);
constexpr double kDimming = 0.8;
constexpr double kBoxOpacity = 0.95;
constexpr double kBoxPadding = 40;
constexpr double kRowTextY = -14;
constexpr double kDividerHeight = 2;

} // namespace

OptionList::OptionList(const std::string& message, const std::vector<std::string>& titles, const Look& look,
                       host::Font font)
    : Dialog(std::move(font)) {
    // Hint::pressed gives way to a pointer holder with this flag set, so taking the pointer on a
    // press keeps hints from reacting.
    masterSteal = true;
    relativePress = [this] { scene::stealPointers(*this); };
    dimmer_ = content_->add(makeRectangle(scene::screenSize(), kDimmerColor, kDimming));

    const auto render = [&](const std::string& text, double width, Color color) {
        const TextStyle style = textStyle(width, color);
        const TextFrame frame{
            .align = TextFrame::Align::centre, .band = style.fontsize / style.scale(), .margin = look.textMargin};
        return scene::make<Text>(text, style, frame);
    };

    const auto text = render(message, kMessageWidth, kMessageColor);
    alertbox_ = content_->add(makeBackground({kBoxWidth, text->height() + kBoxPadding}, kBoxOpacity));
    message_ = alertbox_->add(text);
    // The text starts at the box's top, which leaves all the padding under it: a text of 60 in a
    // box of 100 spans -50 to 10.
    message_->position.y = alertbox_->top() + text->height() / 2;
    addDivider(*alertbox_);

    for (std::size_t i = 0; i < titles.size(); ++i) {
        const bool isLast = i + 1 == titles.size();
        const auto row = alertbox_->add(makeBackground({kBoxWidth, kRowHeight}, kBoxOpacity));
        // Row centres lie half a row below the box and then 85 apart: with the bottom at 50, they
        // are 92.5, 177.5 and so on.
        row->position.y = alertbox_->bottom() + (static_cast<double>(i) + 0.5) * kRowHeight;
        const auto label = row->add(render(titles[i], look.rowTextWidth, isLast ? kOrange : look.rowColor));
        label->position.y = kRowTextY;
        rows_.push_back({row, label});
        row->click = guarded([this, i] { hasClicked(i); });
        if (!isLast)
            addDivider(*row);
    }
}

void OptionList::addDivider(Node& box) {
    box.add(makeRectangle({kBoxWidth, kDividerHeight}, kBlack, 1))->position.y = box.height() / 2;
}

} // namespace vosa::widgets
