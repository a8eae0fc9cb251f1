/*
 * Lays out a picture box with a text, an optional field and a strip of two buttons over a dimming
 * band, then fades it in. Everything in the box is placed from its middle, with y growing
 * downwards. The buttons only run their callbacks, so the owner must call close to take the popup
 * away.
 */
#include "app/views/settings/popup.h"

#include "app/views/common/row_style.h"
#include "scene/focusable.h"
#include "scene/label.h"

namespace vosa::app {
namespace {

constexpr double kOpacity = 0.95;
constexpr double kUprightDividerAlpha = 0.58;
constexpr double kTextWidth = 340;
constexpr double kStripHeight = 66;
constexpr double kStripLift = 26; // the picture's shadow lies below
constexpr Duration kFadeTime = 300ms;

std::shared_ptr<scene::Node> makeButton(const Popup::Button& button, double fontsize) {
    auto area = make<scene::Focusable>(button.title, Size{Popup::kInnerWidth / 2, kStripHeight});
    area->add<scene::Label>(button.title, fontsize, fonts().helvetica_light, button.color);
    // The callback is copied, because the options need not live as long as the button.
    area->click = [click = button.click] { click(); };
    return area;
}

} // namespace

Popup::Popup(const Options& options) : Node("popup") {
    rows::addBand(*this, {.alpha = kOpacity});

    const auto picture = make<scene::Image>(options.picture);
    const auto box = add<Node>("popup box", Size(picture->size));
    box->position.y = -options.raise;
    box->add(picture)->alpha = kOpacity;
    box->add(createText(
                 options.text,
                 {.width = kTextWidth, .fontsize = 25, .font = fonts().helvetica_light, .sharpen = Sharpen::never}))
        ->setBottom(0);

    const auto strip = box->add(makeButtonStrip(options));
    // The strip is placed first, 26 above the picture's lower edge, since the field is then stood
    // on its top.
    strip->setBottom(box->height() / 2 - kStripLift);
    if (options.field)
        box->add(options.field)->setBottom(strip->top());

    // The popup must be transparent and inactive before show starts, or it would flash up and take
    // taps during the fade.
    alpha = 0;
    deactivate();
    show(kFadeTime, options.shown);
}

std::shared_ptr<scene::Node> Popup::makeButtonStrip(const Options& options) {
    auto strip = make<Node>("buttons", Size{kInnerWidth, kStripHeight});
    const auto divider = strip->add<scene::Image>("paw/referer_div_h.png");
    // y is the divider's middle, so -33 lays it along the strip's upper edge.
    divider->position.y = -kStripHeight / 2;
    divider->alpha = options.dividerAlpha;
    strip->add<scene::Image>("paw/referer_div_v.png")->alpha = kUprightDividerAlpha;
    // Each button is half of 405 wide, and the two meet at the strip's middle, on the upright
    // divider.
    strip->add(makeButton(options.left, options.fontsize))->setRight(0);
    strip->add(makeButton(options.right, options.fontsize))->setLeft(0);
    return strip;
}

void Popup::close(Callback<void()> gone) {
    // Deactivating first keeps a second tap from reaching a button during the fade. The popup is
    // out of the tree before gone runs.
    deactivate();
    hide(kFadeTime, [this, gone] {
        removeSelf();
        gone();
    });
}

} // namespace vosa::app
