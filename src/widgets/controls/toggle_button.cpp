#include "widgets/controls/toggle_button.h"

#include "scene/scene.h"

namespace vosa::widgets {
namespace {

constexpr double kDisabledAlpha = 0.9;
constexpr Duration kTapInterval = 1s;
constexpr Duration kFadeTime = 200ms;

} // namespace

ToggleButton::ToggleButton(const Options& options)
    : ToggleButton(options.kind == Kind::settings ? Faces{kEmptyTick, "content/settings_tick.png"}
                                                  : Faces{"content/switch_off.png", "content/switch_on.png"},
                   options.status.value_or(true), options.allow) {
    if (options.kind == Kind::onOffSwitch)
        resize(offFace_->width(), offFace_->height());
}

ToggleButton::ToggleButton(Faces faces, bool status, bool allow)
    : Focusable("togglebutton", {kTickSize, kTickSize}), offFace_(add<Button>(faces.off)),
      onFace_(add<Button>(faces.on)), status_(status), allow_(allow) {
    for (Button* face : {offFace_.get(), onFace_.get()}) {
        face->visible = face->active = (face == onFace_.get()) == status;
        face->click = guarded([this, face] { faceClicked(*face); });
        if (!allow)
            face->alpha = kForbiddenAlpha;
    }
}

bool ToggleButton::acceptsTap(const Button& face) const {
    return face.absolutealpha() > kDisabledAlpha;
}

void ToggleButton::faceClicked(Button& face) {
    const bool isShownFace = (&face == onFace_.get()) == status_;
    const bool tooSoon = clickTime_ && host::timestamp() - *clickTime_ < kTapInterval;
    if (!allow_ || !isShownFace || tooSoon || !acceptsTap(face))
        return;
    scene::stealPointers(face);
    clickTime_ = host::timestamp();
    flip();
    hasClicked(status_);
}

void ToggleButton::setStatus(bool status) {
    status_ = status;
    Button& coming = status ? *onFace_ : *offFace_;
    Button& going = status ? *offFace_ : *onFace_;
    coming.show(kFadeTime);
    coming.activate();
    going.hide(kFadeTime);
    going.deactivate();
}

} // namespace vosa::widgets
