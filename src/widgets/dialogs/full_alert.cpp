#include "widgets/dialogs/full_alert.h"

#include "scene/rectangle.h"

namespace vosa::widgets {
namespace {

constexpr double kFirstMessageWidth = 400;
constexpr double kLaterMessageWidth = 360;
constexpr double kButtonOffset = 75;
constexpr double kButtonRise = 155; // from the bottom edge
constexpr Duration kFadeTime = 250ms;

} // namespace

FullAlert::FullAlert(const Options& options) : Dialog(options.font) {
    content_->add<scene::Image>("content/rights_error.png");
    alertbox_ = content_->add<Node>("alertbox");
    if (options.message.empty())
        text_ = alertbox_->add<scene::Rectangle>(Size{kFirstMessageWidth, kFirstMessageWidth}, kWhite);
    else
        showMessage(options.message, kFirstMessageWidth);
    if (options.option1)
        option1 = addOption(Choice::first, *options.option1);
    if (options.option2)
        option2 = addOption(Choice::second, *options.option2);
}

std::shared_ptr<CircleButton> FullAlert::addOption(Choice choice, const std::string& title) {
    auto button = alertbox_->add<CircleButton>(
        CircleButton::Options{.identifier = title + " button", .color = kGreen, .label = title});
    button->moveTo(choice == Choice::first ? -kButtonOffset : kButtonOffset, scene::screenHeight() / 2 - kButtonRise);
    button->click = guarded([this, choice] { optionChosen(choice); });
    return button;
}

void FullAlert::showMessage(std::string message, double width) {
    if (text_)
        text_->removeSelf();
    fadingOut_ = false;
    text_ = alertbox_->addAt(0, scene::make<Text>(std::move(message), textStyle(width, kWhite),
                                                  TextFrame{.align = TextFrame::Align::centre}));
}

void FullAlert::newText(std::string message, Fade fade) {
    if (message.empty())
        return;
    if (fade == Fade::no) {
        showMessage(std::move(message), kLaterMessageWidth);
    } else if (!std::exchange(fadingOut_, true)) {
        text_->hide(kFadeTime, guarded([this, message] {
                        showMessage(message, kLaterMessageWidth);
                        text_->alpha = 0;
                        text_->show(kFadeTime);
                    }));
    }
}

} // namespace vosa::widgets
