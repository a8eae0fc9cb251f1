#include "desktop/views/text_field.h"

#include "base/utf8.h"

namespace vosa::desktop {
namespace {

constexpr std::size_t kMostCharacters = 256;
constexpr double kPadding = 16;
constexpr TextStyle kTyped{.size = 21};

} // namespace

void TextField::clear() {
    before_.clear();
    after_.clear();
}

void TextField::type(std::string_view typed) {
    for (const char byte : utf8::substr(typed, 0, kMostCharacters - utf8::length(text()))) {
        if (static_cast<unsigned char>(byte) >= ' ')
            before_ += byte;
    }
}

bool TextField::edit(Key key) {
    const std::size_t lastStart = utf8::withoutLast(before_).size();
    const std::size_t firstSize = utf8::substr(after_, 0, 1).size();
    const auto putCaretAt = [this, whole = text()](std::size_t byte) {
        before_ = whole.substr(0, byte);
        after_ = whole.substr(byte);
    };
    switch (key) {
    case Key::backspace: before_.resize(lastStart); break;
    case Key::del: after_.erase(0, firstSize); break;
    case Key::left: putCaretAt(lastStart); break;
    case Key::right: putCaretAt(before_.size() + firstSize); break;
    case Key::home: putCaretAt(0); break;
    case Key::end: putCaretAt(before_.size() + after_.size()); break;
    default: return false;
    }
    return true;
}

void TextField::paint(Painter& painter, Rect area, std::string_view caption, bool focused) const {
    painter.fill(area, focused ? theme::kPaper : theme::kTint, theme::kCorner);
    painter.outline(area, focused ? theme::kGreen : theme::kLine, theme::kCorner, focused ? 2 : 1);
    painter.label({area.x + kPadding, area.y + 7, area.width - 2 * kPadding, 18}, caption,
                  {.size = 14, .color = focused ? theme::kDarkGreen : theme::kDim});

    const Rect line{area.x + kPadding, area.y + 26, area.width - 2 * kPadding, 28};
    const double caret = painter.widthOf(shown(before_), kTyped);
    const double start = line.x - std::max(0.0, caret + 2 - line.width);
    const std::string whole = shown(text());
    painter.clipped(line, [&] {
        painter.label({start, line.y, painter.widthOf(whole, kTyped) + kPadding, line.height}, whole, kTyped);
        if (focused)
            painter.fill({std::round(start + caret), line.y + 2, 2, line.height - 4}, theme::kPlum);
    });
}

std::string TextField::shown(const std::string& part) const {
    if (echo_ == Echo::plain)
        return part;
    std::string dots;
    for (std::size_t count = utf8::length(part); count > 0; --count)
        dots += "•";
    return dots;
}

} // namespace vosa::desktop
