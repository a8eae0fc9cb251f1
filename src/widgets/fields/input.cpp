/*
 * Cuts a long text short while the field is idle, and fits the background to the text's height.
 * textWrap works out how many characters to show and idleText cuts the string there;
 * checkForSizeChange turns a new text height into one for the background, the node and the owner's
 * sizeChange. Keys and steps go on to CursorField.
 */
#include "widgets/fields/input.h"

#include "base/utf8.h"
#include "host/heap_info.h"
#include "scene/scene.h"

#include <algorithm>
#include <cmath>

namespace vosa::widgets {
namespace {

constexpr const char* kEllipsis = "...";
constexpr double kCursorRoom = 8;
constexpr double kCharactersPerEm = 2.2;
constexpr double kSpareCharacters = 2;

// iOS measures where to cut, if it has the memory for that. Its heap figures are all 0, so in practice it never does.
constexpr std::int32_t kHeapForMeasuring = 128 << 20;
constexpr std::size_t kUnmeasuredCut = 20;
constexpr double kMeasuringMargin = 10;

bool canAffordMeasuring() {
    return host::services().heapInfo.getInfo().dalvikHeapMaximumSize >= kHeapForMeasuring;
}

// Walks from a guess to the count at which the text and its ellipsis stop fitting. If the guess is
// 19 and 23 is the first count too wide, the result is 22.
std::size_t measuredCut(std::string_view text, const TextStyle& style, double width) {
    const auto fits = [&](std::string_view piece) {
        return host::measureText(piece, style.font.regular, style.fontsize).width <= width;
    };
    const auto cutFits = [&](std::size_t count) { return fits(std::string(utf8::substr(text, 0, count)) + kEllipsis); };
    // This also bounds the climb below: a text too wide by itself is too wide with an ellipsis, so
    // the count cannot run on past its end.
    if (fits(text))
        return utf8::length(text);

    // Takes half the font size as a character's width: 200 wide at size 20 gives 19. A negative
    // result must not reach the unsigned cast.
    auto count = static_cast<std::size_t>(std::max(std::floor(width / (style.fontsize / 2)) - 1, 0.0));
    if (cutFits(count)) {
        while (cutFits(count))
            ++count;
    } else {
        while (count > 0 && !cutFits(count))
            --count;
    }
    // Without the maximum, a count of 0 would wrap around to a huge one.
    return std::max<std::size_t>(count, 1) - 1;
}

} // namespace

Input::Input(const Options& options)
    : CursorField(options, {.trims = true, .catcherAncestor = 5}, kCursorRoom), textCont(add<Node>("text container")),
      enableWordWrap_(host::isIos() && canAffordMeasuring()) {
    showTextsIn(textCont, options);
    click = [this] {
        if (active)
            scene::stealPointers(*this);
        toggleTyping();
    };
    activate();
}

std::size_t Input::textWrap() const {
    if (host::isIos())
        return enableWordWrap_ ? measuredCut(string, style(), textWidth() - kMeasuringMargin) : kUnmeasuredCut;
    // A width of 305 at size 22 gives 30 characters of 10 units each, and 28 once the spare ones
    // are taken off.
    const double estimate = std::floor(textWidth() / (style().fontsize / kCharactersPerEm));
    return static_cast<std::size_t>(std::max(estimate - kSpareCharacters, 0.0));
}

std::string Input::idleText() const {
    const auto shown = utf8::substr(string, 0, textWrap());
    return shown.size() < string.size() ? std::string(shown) + kEllipsis : string;
}

void Input::checkForSizeChange(double previousHeight, double height) {
    const double fitted = height + textRatio();
    resizeBackground(fitted);
    size.height = fitted;
    sizeChange(previousHeight + textRatio(), fitted);
}

void Input::resizeBackground(double height) {
    // Divides by the node's own scale, so that 60 units shown at scale 0.5 need a size of 120.
    const auto setHeight = [](Node& node, double shown) { node.size.height = shown / node.scale.y; };
    setHeight(*bg, height);

    const auto& parts = bg->children();
    const auto found = std::ranges::find(parts, "main", &Node::identifier);
    if (found == parts.end())
        return;
    Node& main = **found;
    setHeight(main, height);
    for (const auto& decoration : parts) {
        // The sign of y tells which edge a decoration belongs to. One at 0 belongs to neither, so
        // it stays put and takes no height from the main box.
        if (decoration == *found || decoration->y() == 0)
            continue;
        const double half = decoration->height() / 2;
        setHeight(main, main.height() - half);
        decoration->position.y = decoration->y() < 0 ? main.top() - half : main.bottom() + half;
    }
}

void Input::beganTyping() {
    CursorField::beganTyping();
    redraw();
}

void Input::stepTyping() {
    CursorField::stepTyping();
    if (visible)
        host::requestRepaint();
}

void Input::handleKey(const host::KeyEvent& key) {
    fixAccent(key);
    CursorField::handleKey(key);
}

} // namespace vosa::widgets
