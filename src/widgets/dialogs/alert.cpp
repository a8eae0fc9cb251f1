#include "widgets/dialogs/alert.h"

#include "scene/label.h"

namespace vosa::widgets {
namespace {

constexpr Color kDimmerColor = rgb(0x20172A);
constexpr Color kTeal = rgb(0x00B38B);
constexpr double kOpacity = 0.75;

constexpr double kBoxY = -60;
constexpr double kBoxPadding = 30;
constexpr double kMessageTop = 20;
constexpr double kOptionHeight = 67;

constexpr double kRestingScale = 0.5;
constexpr double kPressedScale = 0.48;
constexpr double kPressedDrop = 5;
constexpr Duration kPressTime = 100ms;

void poseLabel(scene::Node& label, double scale, double y) {
    label.anim.stop();
    label.anim.animate({to(label.scale.x, scale), to(label.scale.y, scale), to(label.position.y, y)},
                       {.time = kPressTime, .ease = scene::inOutQuad});
}

} // namespace

Alert::Alert(const Options& options) {
    content_->add(makeRectangle(scene::screenSize(), kDimmerColor, kOpacity));

    const auto message = createText(options.message, textStyle(kMessageWidth, kMessageColor));
    const auto box = content_->add(makeBackground({kBoxWidth, message->height() + kBoxPadding}, kOpacity));
    box->position.y = kBoxY;
    box->add(message)->position.y = -box->height() / 2 + kMessageTop + message->height() / 2;
    if (!options.option1)
        return;

    const double top = box->bottom();
    const double half = kBoxWidth / 2;
    if (options.option2) {
        addOption(Choice::first, *options.option1, kTeal, {-half, top, half, kOptionHeight});
        addOption(Choice::second, *options.option2, kOrange, {0, top, half, kOptionHeight});
    } else {
        addOption(Choice::first, *options.option1, kOrange, {-half, top, kBoxWidth, kOptionHeight});
    }
    const auto divider =
        content_->add<scene::Image>(options.option2 ? "content/alert_div.png" : "content/alert_div1.png");
    divider->position.y = top + divider->height() / 2;
}

void Alert::addOption(Choice choice, const std::string& title, Color color, Rect area) {
    const auto box = content_->add(makeBackground({area.width, area.height}, kOpacity));
    box->identifier = title;
    box->moveTo(area.centre().x, area.centre().y);

    const TextStyle style = textStyle(area.width, color);
    const auto label = box->add<scene::Label>(title, style.fontsize, style.font.regular, color);
    box->focus = [label] { poseLabel(*label, kPressedScale, kPressedDrop); };
    box->defocus = [label] { poseLabel(*label, kRestingScale, 0); };
    box->click = guarded([this, choice] { optionChosen(choice); });
}

} // namespace vosa::widgets
