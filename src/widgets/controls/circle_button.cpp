#include "widgets/controls/circle_button.h"

#include "base/strings.h"
#include "base/utf8.h"
#include "scene/rectangle.h"
#include "widgets/fonts.h"
#include "widgets/text.h"

#include <cmath>

namespace vosa::widgets {
namespace {

constexpr double kFontSize = 20;
constexpr double kLabelShare = 0.9; // of the diameter
constexpr double kIosExtraWidth = 10;
constexpr Duration kTintTime = 400ms;

std::string inCapitals(std::string_view label) {
    return replaceAll(utf8::uppercase(label), "<BR>", "<br>");
}

// The heading face of the app's library, or of its asset where no library is loaded.
host::Font headingFont() {
    return fontOr(&Fonts::heading, "Quarzo_Rg.otf");
}

// Measured at twice the size, as it is rendered.
double widestWord(std::string_view label) {
    const std::string line = replaceAll(inCapitals(label), "<br>", " ");
    const host::Font heading = headingFont();
    int widest = 0;
    for (const auto word : split(line, ' '))
        widest = std::max(widest, host::measureText(word, heading, 2 * kFontSize).width);
    return widest / 2.0 + (host::isIos() ? kIosExtraWidth : 0);
}

} // namespace

CircleButton::CircleButton(const Options& options)
    : Circle(options.identifier, {options.diameter, options.diameter}, options.color, {.shadow = true}),
      fontsize_(fittingSize(options.label.value_or(""))) {
    if (!hasShape_)
        return;
    colorAlpha = options.alpha;
    newText(options.label);

    if (options.activeColor) {
        activeAlpha_ = options.activeAlpha;
        focus = [this, tint = *options.activeColor] {
            activeAlpha_ = activeAlpha_.value_or(absolutealpha());
            fadeTint(tint, *activeAlpha_);
        };
        defocus = [this, tint = options.color, strength = options.alpha] { fadeTint(tint, strength); };
    }
}

double CircleButton::labelWidth() const {
    return size.width * kLabelShare;
}

double CircleButton::fittingSize(const std::string& label) const {
    const double widest = widestWord(label);
    return widest > labelWidth() ? std::floor(kFontSize * labelWidth() / widest) : kFontSize;
}

void CircleButton::newText(const std::optional<std::string>& label) {
    if (const auto old = std::exchange(text, nullptr))
        old->removeSelf();
    if (!label)
        return;
    if (label->empty()) {
        text = add<scene::Rectangle>(Size{labelWidth(), labelWidth()}, kWhite);
        return;
    }
    const TextStyle style{
        .width = labelWidth(), .fontsize = std::min(fontsize_, fittingSize(*label)), .font = headingFont()};
    text = add<Text>(inCapitals(*label), style, TextFrame{.align = TextFrame::Align::centre});
}

void CircleButton::fadeTint(Color target, double targetAlpha) {
    using scene::to;
    anim.stop();
    anim.animate({to(*this, color.red, target.red), to(*this, color.green, target.green),
                  to(*this, color.blue, target.blue), to(*this, colorAlpha, targetAlpha)},
                 {.time = kTintTime});
}

} // namespace vosa::widgets
