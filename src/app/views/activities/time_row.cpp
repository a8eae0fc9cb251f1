/*
 * Lays out a caption over a value, and lets `showTime` switch that value between a time and the
 * placeholder. The constructor ends by calling it with no time, which also places the value and
 * picks the switch's picture.
 */
#include "app/views/activities/time_row.h"

#include "app/views/activities/parts.h"
#include "scene/rectangle.h"

namespace vosa::app::activities {
namespace {

constexpr double kTextMargin = 33;
constexpr double kCaptionSize = 14;
constexpr double kCaptionY = -17;
constexpr double kValueSize = 22;
constexpr double kValueY = 10;

} // namespace

TimeRow::TimeRow(std::string identifier, const std::string& caption, std::string placeholder, Switch withSwitch)
    : Focusable(std::move(identifier), {screenWidth(), kHeight}), placeholder_(std::move(placeholder)) {
    add<scene::Rectangle>(Size(size), rows::kBandColor)->blend = true;
    addShadow(*this);
    const auto heading = add<scene::Label>(caption, kCaptionSize, fonts().helvetica_regular, kCaptionColor);
    heading->setLeft(screenLeft() + kTextMargin);
    heading->position.y = kCaptionY;
    value_ = add<scene::Label>(placeholder_, kValueSize, fonts().helvetica_light, kGreen);
    value_->position.y = kValueY;

    if (withSwitch == Switch::yes) {
        switchOff_ = add<scene::Image>("content/switch_off.png");
        switchOn_ = add<scene::Image>("content/switch_on.png");
        // Both pictures lie in the same place, and `showTime` makes just one of them visible.
        for (const auto& picture : {switchOff_, switchOn_})
            picture->setRight(screenRight() - kEdgeMargin);
    }
    showTime({});
}

void TimeRow::showTime(Maybe<Timestamp> time) {
    value_->settext(time ? formatLocalTime(*time, "%H:%M / %d.%m.%Y") : placeholder_);
    // Placed anew after each change of text, since a text of another width would otherwise have
    // its left edge elsewhere.
    value_->setLeft(screenLeft() + kTextMargin);
    // The two pictures are made together, so testing one is enough.
    if (switchOn_) {
        switchOn_->visible = time.has_value();
        switchOff_->visible = !time;
    }
}

} // namespace vosa::app::activities
