/*
 * Spreads a short string over a centred row of labels, one character to a cell. Keys change only
 * `string`, in TextField; stepTyping sees at the next frame that it differs from drawn_ and calls
 * redraw, which cuts it to the number of cells and fills them.
 */
#include "widgets/fields/number_input.h"

#include "base/utf8.h"

namespace vosa::widgets {
namespace {

constexpr const char* kEmptyCell = "_";
constexpr double kCellGap = 5;

} // namespace

NumberInput::NumberInput(const Options& options)
    : TextField(fmt::format("number_input({})", options.ident), options.background,
                {.repeatsBackspace = false, .catcherAncestor = 3}),
      textCont(add<Node>("text container")) {
    keyType = host::KeyboardType::numeric;
    // The index of the row's centre, a half for an even count. Four cells 15 wide lie 20 apart, at
    // -30, -10, 10 and 30.
    const double middle = (static_cast<double>(options.numberCount) - 1) / 2;
    for (std::size_t i = 0; i < options.numberCount; ++i) {
        const auto& cell =
            cells_.emplace_back(textCont->add<scene::Label>(kEmptyCell, options.fontsize, options.font, options.color));
        cell->position.x = (static_cast<double>(i) - middle) * (cell->width() + kCellGap);
    }
}

void NumberInput::newText(std::string_view text) {
    string = std::string(text);
    redraw();
}

void NumberInput::redraw() {
    // Cuts at the byte length of the allowed characters, so none is split. It comes before the
    // copy to drawn_, or the next step would see a difference again.
    string.resize(utf8::substr(string, 0, cells_.size()).size());
    drawn_ = string;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const auto character = utf8::substr(string, i, 1);
        cells_[i]->settext(std::string(character.empty() || character == " " ? kEmptyCell : character));
    }
}

void NumberInput::endTyping(Keyboard keyboard) {
    // Reset before the base class runs `typingEnded`, so that a field started from that hook keeps
    // the layout it asks for.
    host::keyboard().setType(host::KeyboardType::standard);
    TextField::endTyping(keyboard);
}

void NumberInput::stepTyping() {
    if (active && string != drawn_)
        redraw();
}

} // namespace vosa::widgets
