/*
 * Shows a text of any length through a window of fixed size. The mask holds the scrollable
 * textCont, which holds textWrapper with the text in it. A new text height goes through
 * checkForSizeChange, which sets the length of the content and scrolls to the end. The mask shows
 * a stored picture, so a change has to be followed by updateFbo to be seen.
 */
#include "widgets/fields/input_limit.h"

#include "scene/scene.h"

namespace vosa::widgets {
namespace {

constexpr double kCursorRoom = 4;
constexpr double kMoveThreshold = 20;
constexpr double kMoveSpeed = 1.5;
constexpr double kScreensPerFling = 10;

} // namespace

InputLimit::InputLimit(const Options& options)
    : CursorField(options, {.catcherAncestor = 4}, kCursorRoom),
      mask(add<scene::FboObject>("Input mask", Size{bg->width(), bg->height() - 2 * options.maskpad})),
      textCont(mask->add<Scrollable>("text container", mask->size)), textWrapper(textCont->add<Node>("text wrapper")) {
    keyAction = "↵";
    textCont->position.y = host::isIos() ? 0 : -options.fontsize / 2;
    textCont->movethreshold = kMoveThreshold;
    textCont->movespeed = kMoveSpeed;
    textCont->swipespeed = kScreensPerFling * scene::screenHeight();
    showTextsIn(textWrapper, options);

    // A line that is set and taken away again puts the placeholder where the first line will be.
    newText(" ");
    newText("");
    activate();
}

void InputLimit::newText(std::string_view text) {
    if (text.empty())
        resetScroll();
    CursorField::newText(text);
}

void InputLimit::resetScroll() {
    textCont->contentsize.height = mask->height();
    textCont->movetoy(-style().fontsize, Arrival::instant);
}

void InputLimit::redraw() {
    // The labels change first, as the mask's picture is made from them.
    CursorField::redraw();
    mask->updateFbo();
}

void InputLimit::checkForSizeChange(double, double height) {
    const double line = style().fontsize;
    // True while the text fits the background, however many lines it has: with a background of 200
    // and a textRatio of 20, up to a height of 180.
    const bool isOneLine = textRatio() <= bg->height() - height;
    textCont->contentsize.height = height + (host::isIos() ? line : 2 * line);
    textWrapper->position.y = isOneLine ? line : textRatio() / 2;
    // Moves further up as the text grows: a height of 100 at size 30 gives -35, or -5 on iOS.
    textCont->movetoy(-height / 2 + line / 2 + (host::isIos() ? line : 0), Arrival::instant);

    // Content that is shorter than its window would drift down, away from where a first line is typed.
    if (isOneLine && textCont->contentsize.height < mask->height())
        resetScroll();
}

void InputLimit::toggleTyping() {
    if (!active)
        return;
    scene::stealPointers(*this);
    CursorField::toggleTyping();
    mask->updateFbo();
}

void InputLimit::endTyping(Keyboard keyboard) {
    // Elsewhere only a tap turns the scrolling off, so a text ended with the enter key can still
    // be dragged.
    if (host::isIos())
        textCont->active = false;
    CursorField::endTyping(keyboard);
}

void InputLimit::clickedWhileTyping() {
    if (overrideFinish || eventsDatePick)
        return;
    // Needed here because finishTyping goes past this class's endTyping on platforms other than
    // iOS.
    textCont->active = false;
    finishTyping();
}

void InputLimit::enterPressed() {
    if (!overrideFinish)
        finishTyping();
}

void InputLimit::beganTyping() {
    textCont->active = true;
    CursorField::beganTyping();
}

void InputLimit::stepTyping() {
    CursorField::stepTyping();
    if (visible)
        host::requestRepaintUnlessIos();
}

void InputLimit::handleKey(const host::KeyEvent& key) {
    fixAccent(key);
    // Calls applyKey directly, because TextField::handleKey would run `posttyped` as well.
    applyKey(key);
}

} // namespace vosa::widgets
