/*
 * Draws what a text field holds, its placeholder and its blinking cursor. A subclass first names
 * the holder through showTextsIn; after that newText stores a text and redraws it, while
 * stepTyping notices changes made directly to `string` and drives the blink. Each draw replaces
 * the text node, and a change of its height is passed on to checkForSizeChange.
 */
#include "widgets/fields/cursor_field.h"

#include "base/strings.h"
#include "base/utf8.h"
#include "widgets/fields/accents.h"

namespace vosa::widgets {
namespace {

constexpr const char* kCursor = "|";
constexpr Milliseconds kBlinkTime = 500ms;
constexpr double kAccentRoom = 4; // in pixels

} // namespace

CursorField::CursorField(const Options& options, Manner manner, double cursorRoom)
    : TextField(fmt::format("input({})", options.ident), options.background, manner), style_{.width =
                                                                                                 bg->width() -
                                                                                                 2 * options.textpad,
                                                                                             .color = options.color,
                                                                                             .fontsize =
                                                                                                 options.fontsize,
                                                                                             .font = options.font},
      textpad_(options.textpad), cursorRoom_(cursorRoom) {
    if (!style_.font.bold)
        style_.font.bold = style_.font.regular;
}

// Must come before the first draw, because render adds its nodes to the holder.
void CursorField::showTextsIn(std::shared_ptr<Node> holder, const Options& options) {
    holder_ = std::move(holder);
    TextStyle faint = style_;
    faint.color = options.placeholdercolor.value_or(options.color);
    placeholder_ = render(options.placeholder, faint);
    // Taken from the placeholder if there is one, otherwise from the first text that redraw shows:
    // a background of 60 around a line of 30 gives 30.
    if (placeholder_)
        textRatio_ = bg->height() - placeholder_->height();
}

// Gives null for an empty text or when the padding leaves no width, so callers test the result.
// Escaping makes typed markup appear as typed.
std::shared_ptr<Text> CursorField::render(std::string_view text, TextStyle style) const {
    if (text.empty() || style.width < 1)
        return nullptr;
    return holder_->add<Text>(escapeRichText(text), std::move(style), TextFrame{.band = kAccentRoom, .middle = true});
}

void CursorField::draw(std::string_view text, double extraWidth) {
    if (text_)
        text_->removeSelf();
    TextStyle widened = style_;
    widened.width += extraWidth;
    text_ = render(text, widened);
    // Half the extra width keeps the left edge in place: 200 wide spans -100 to 100, and 210 wide,
    // moved by 5, spans -100 to 110.
    if (text_)
        text_->position.x = extraWidth / 2;
}

void CursorField::showPlaceholder(double opacity) {
    if (!placeholder_)
        return;
    placeholder_->visible = opacity > 0;
    placeholder_->alpha = opacity;
}

void CursorField::newText(std::string_view text) {
    // A text over the limit is cut, not refused: with a limit of 5, "holiday" becomes "holid".
    string = std::string(utf8::substr(text, 0, textLimit.value_or(std::string_view::npos)));
    redraw();
}

void CursorField::redraw() {
    drawn_ = string;
    // A lone cursor character in an idle field counts as no text, so the placeholder shows.
    const bool isBlank = string.empty() || (!isTyping && string == kCursor);
    ticked_ = ticked_ && isTyping;
    showPlaceholder(!isBlank ? 0 : isTyping ? phActiveAlpha : 1);
    draw(isBlank ? std::string() : isTyping ? string : idleText());
    if (text_ && !textRatio_)
        textRatio_ = bg->height() - text_->height();

    textChange();
    // The fitted height is updated before the call, so a redraw from inside it at the same height
    // does not call it again. A blank field has no text node and keeps its last fitted height.
    if (text_ && text_->height() != fittedHeight_)
        checkForSizeChange(std::exchange(fittedHeight_, text_->height()), text_->height());
}

bool CursorField::isFull() const {
    return textLimit && utf8::length(string) >= *textLimit;
}

// Some keyboards send a letter first plain and then with its accent, with no backspace between the two.
void CursorField::fixAccent(const host::KeyEvent& key) {
    if (host::isIos() || key.code != 0 || !contains(asciiLower(host::services().properties.device_model), "htc"))
        return;
    // Has to run before the accented letter is added, as it looks at the end of the string: with
    // "cafe" and then "é", the "e" is dropped. For a letter without a base, the empty view matches
    // and removes nothing.
    if (const auto base = baseLetter(key.text); string.ends_with(base))
        string.resize(string.size() - base.size());
}

void CursorField::beganTyping() {
    // Set back by one whole blink, so that the next step shows the cursor at once.
    tickScroller_ = host::timestamp() - kBlinkTime;
    ticked_ = false;
    if (string.empty())
        showPlaceholder(phActiveAlpha);
}

void CursorField::stepTyping() {
    // A change made while the field is hidden is not lost: drawn_ still differs once it is visible
    // again.
    if (!visible)
        return;
    if (string != drawn_)
        redraw();
    if (isTyping && host::timestamp() - tickScroller_ >= kBlinkTime)
        blink();
}

void CursorField::blink() {
    ticked_ = !ticked_;
    tickScroller_ = host::timestamp();
    if (ticked_)
        draw(string + kCursor, cursorRoom_);
    else
        draw(string);

    // The cursor alone has the height of a line, which the first letter then does not change.
    if (text_ && fittedHeight_ == 0)
        fittedHeight_ = text_->height();
}

} // namespace vosa::widgets
