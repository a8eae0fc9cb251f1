/*
 * Keeps a screen's content inactive while its hint is down or the user is typing. Each change to
 * either condition goes through `gateContent`.
 */
#include "app/views/activities/activity_screen.h"

#include "app/hints.h"

namespace vosa::app::activities {
namespace {

constexpr double kHintFontSize = 20;

} // namespace

ActivityScreen::ActivityScreen(std::string identifier, const Context& context)
    : Screen(std::move(identifier), context) {}

void ActivityScreen::show() {
    active = true;
    offerHint();
}

// `content_` must be set before `offerHint`, which dereferences it through `gateContent`; `show`
// and `setTyping` therefore also need this call first.
void ActivityScreen::addHint(std::string text, std::shared_ptr<Node> content) {
    hint_ = std::move(text);
    content_ = std::move(content);
    postActivate = [this] { gateContent(); };
    offerHint();
}

void ActivityScreen::setTyping(bool typing) {
    typing_ = typing;
    gateContent();
}

void ActivityScreen::offerHint() {
    hintDown_ = true;
    gateContent();
    add(makeHint(hint_, kHintFontSize, guarded([this] {
                     hintDown_ = false;
                     gateContent();
                 })));
}

void ActivityScreen::gateContent() {
    // Worked out from both flags, so closing the hint during typing leaves the content inactive.
    content_->active = !hintDown_ && !typing_;
}

} // namespace vosa::app::activities
