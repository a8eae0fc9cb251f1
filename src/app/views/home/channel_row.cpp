#include "app/views/home/channel_row.h"

#include "app/views/common/press_area.h"
#include "app/views/home/row_list.h"
#include "app/views/home/row_parts.h"
#include "app/views/home/tv_rules.h"
#include "scene/image_ref.h"

namespace vosa::app {
namespace {

constexpr Color kPlaying = rgb(0x00B38B);
constexpr double kTitleAreaWidth = 290;
constexpr double kTitleWidth = 350;
constexpr double kForbiddenAlpha = 0.3;
constexpr Milliseconds kLockVibration = 40ms;

} // namespace

ChannelRow::ChannelRow(std::shared_ptr<TvState> tv, Ref<data::SetTopBox> box, Ref<data::Channel> channel)
    : Node("channel row", {screenWidth(), kRowHeight}), tv_(std::move(tv)), box_(std::move(box)),
      channel_(std::move(channel)) {
    step = [this] { followDistance(); };
}

void ChannelRow::followDistance() {
    const double distance = std::abs(absolutey());
    visible = distance < (screenHeight() + height()) / 2;
    if (visible && !content_)
        build();
    else if (distance > screenHeight() && content_)
        std::exchange(content_, nullptr)->removeSelf();
}

void ChannelRow::build() {
    content_ = add<Node>("channel", Size(size));
    title_ = content_->add(makeLine(channel_->channelName.value_or(""), {.width = kTitleWidth}));
    title_->setLeft(screenLeft() + kRowInset);
    addPadlock();
    addShadow(*content_);

    const auto area = content_->add<PressArea>(PressArea::Options{.size = {kTitleAreaWidth, kRowHeight}});
    area->setLeft(screenLeft());
    area->tapped = guarded([this](Duration lasted) { tapped(lasted); });
    refresh();
}

void ChannelRow::addPadlock() {
    const auto padlock = content_->add<PressArea>(
        PressArea::Options{.size = tv_->lockedIcon->size, .holdNoticed = PressArea::HoldNoticed::inEveryFrame});
    padlock->setRight(screenRight() - kRowInset);
    locked_ = padlock->add<scene::ImageRef>(*tv_->lockedIcon);
    unlocked_ = padlock->add<scene::ImageRef>(*tv_->unlockedIcon);
    if (!tv_->mayLock()) {
        padlock->alpha = kForbiddenAlpha;
        return;
    }
    padlock->held = guarded([this] {
        if (tv_->sendingData)
            return false;
        tv_->vibra->vibrate(kLockVibration);
        lockWanted(channel_->locked != true);
        return true;
    });
}

void ChannelRow::refresh() {
    if (!content_)
        return;
    title_->color = isSameChannel(channel_, box_->current) ? kPlaying : kWarmGrey;
    locked_->visible = channel_->locked == true;
    unlocked_->visible = !locked_->visible;
}

} // namespace vosa::app
