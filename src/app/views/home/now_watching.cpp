#include "app/views/home/now_watching.h"

#include "app/views/common/press_area.h"
#include "app/views/home/row_parts.h"
#include "app/views/home/tv_rules.h"
#include "data/net/url_image.h"
#include "scene/rectangle.h"
#include "scene/scene.h"

namespace vosa::app {
namespace {

constexpr double kLogoSize = 90;
constexpr double kTextInset = kRowInset + kLogoSize + 20;
constexpr double kTextWidth = 315;
constexpr double kFontSize = 20;
constexpr double kChannelY = -30;
constexpr double kShowY = 0;
constexpr double kBarY = 34;
constexpr Size kTrack{280, 4};
constexpr Color kTrackColor = rgb(0x170E18);
constexpr Duration kTextDelay = 50ms;
constexpr Duration kLockHold = 700ms;
constexpr Milliseconds kUnlockVibration = 40ms;

std::string clockTime(Maybe<Timestamp> time) {
    return time ? formatLocalTime(*time, "%H:%M") : "";
}

} // namespace

NowWatching::NowWatching(std::shared_ptr<TvState> tv, Size size, const data::Channel& channel)
    : Focusable("nowWatching", size), current(data::deepCopy(channel)), tv_(std::move(tv)),
      logoButton_(add<PressArea>(PressArea::Options{.size = {kLogoSize, kLogoSize}, .holdTime = kLockHold})),
      locked_(channel.locked == true) {
    focus = [this] { scene::stealPointers(*this); };
    logoButton_->setLeft(screenLeft() + kRowInset);
    logoButton_->ignoresPress = guarded([this] { return locked_; });
    logoButton_->held = guarded([this] { return askForLock(true); });
    downloadLogo();

    // In a later frame, so that the tap which changed the channel shows without delay.
    const auto addRest = [this, show = programmeOn(*current, host::timestamp())] {
        addPadlock();
        addProgramme(*show);
        addShadow(*this);
    };
    anim.animate({}, {.time = kTextDelay, .onComplete = addRest});
}

void NowWatching::downloadLogo() {
    if (!current->channelLogoURL || tv_->alreadyDownloading)
        return;
    downloading_ = tv_->alreadyDownloading = true;
    const auto ended = guarded([this, started = host::timestamp()](const Result<std::string>& file) {
        if (!std::exchange(downloading_, false))
            return;
        tv_->alreadyDownloading = false;
        analytics().sendTiming("Fetch", host::timestamp() - started, kTvView, "TV Channel logo");
        if (file)
            showLogo(*file);
    });
    const std::string id = current->channelId.value_or(Id()).text();
    download_ = add<data::UrlImage>(*current->channelLogoURL, ended, data::safeFileName("channel_" + id) + ".png");
}

void NowWatching::removeSelf() {
    if (std::exchange(downloading_, false)) {
        tv_->alreadyDownloading = false;
        download_->unload();
    }
    Focusable::removeSelf();
}

void NowWatching::showLogo(const std::string& file) {
    const auto logo = make<scene::Image>(host::documents(file));
    if (!logo->texture())
        return;
    logo->identifier = "channel logo";
    logo->setScale(kLogoSize / std::max(logo->width(), logo->height()));
    logoButton_->add(logo);
    logoButton_->resize(logo->width(), logo->height());
}

void NowWatching::addPadlock() {
    padlock_ = add<PressArea>(PressArea::Options{.size = {kLogoSize, kLogoSize}});
    padlock_->identifier = "panel padlock";
    padlock_->position.x = logoButton_->x();
    padlock_->add<scene::Image>("icons/channel_locked.png");
    padlock_->visible = locked_;
    padlock_->ignoresPress = guarded([this] { return !locked_; });
    padlock_->held = guarded([this] { return askForLock(false); });
}

void NowWatching::addProgramme(const data::TvShow& show) {
    const auto place = [this](const std::shared_ptr<Node>& line, double y) {
        add(line)->setLeft(screenLeft() + kTextInset);
        line->position.y = y;
    };
    const std::string times = fmt::format(" | {} - {}", clockTime(show.showStartTime), clockTime(show.showEndTime));
    place(makeLine(current->channelName.value_or(""),
                   {.fontsize = kFontSize, .font = fonts().helvetica_light, .width = kTextWidth}, times),
          kChannelY);
    place(makeLine(show.showName.value_or(""), {.fontsize = kFontSize, .width = kTextWidth}), kShowY);
    addBar(kTrack.width, kTrackColor);
    addBar(kTrack.width * progressOf(show, host::timestamp()), kWhite);
}

void NowWatching::addBar(double width, Color color) {
    const auto bar = add<scene::Rectangle>(Size{width, kTrack.height}, color);
    bar->blend = true;
    bar->setLeft(screenLeft() + kTextInset);
    bar->position.y = kBarY;
}

bool NowWatching::askForLock(bool locked) {
    if (!tv_->mayLock() || tv_->sendingData)
        return false;
    if (!locked)
        tv_->vibra->vibrate(kUnlockVibration);
    lockWanted(locked);
    return true;
}

void NowWatching::showLocked(bool locked) {
    locked_ = locked;
    if (padlock_)
        padlock_->visible = locked;
}

} // namespace vosa::app
