#include "app/views/home/box_panel.h"

#include "app/views/home/row_parts.h"
#include "app/views/home/tv_rules.h"
#include "scene/rectangle.h"

namespace vosa::app {
namespace {

constexpr double kFontSize = 20;
constexpr double kMessageWidth = 400;
constexpr double kPinnedAlpha = 0.9;
constexpr double kTravelToOpaque = 150;
constexpr double kFadeMilliseconds = 80;
constexpr double kLeastAlphaStep = 0.0001;

const Maybe<std::string>& firstShowName(const data::Channel& channel) {
    return channel.tvShows->front()->showName;
}

} // namespace

BoxPanel::BoxPanel(std::shared_ptr<TvState> tv)
    : Node("box panel", {screenWidth(), kHeight}), tv_(std::move(tv)),
      background_(add<scene::Rectangle>(Size(size), kPlum)) {
    background_->alpha = 0;
    background_->blend = true;
    visible = active = false;
    postActivate = [this] { active = arrived_; };
    step = [this](double milliseconds) {
        if (arrived_)
            pin(milliseconds);
    };
}

void BoxPanel::open() {
    background_->alpha = 0;
    slideOut(*this, [this] {
        arrived_ = true;
        activate();
    });
}

void BoxPanel::close() {
    arrived_ = false;
    fadeAway(*this);
}

void BoxPanel::showBox(const data::SetTopBox& box) {
    const auto& texts = translations().hometv;
    if (isAmino(box))
        return replaceContent(createCenterText(
            texts.amino, {.width = kMessageWidth, .fontsize = kFontSize, .font = fonts().helvetica_light}));
    if (!box.current || data::orEmpty(box.current->tvShows).empty())
        return replaceContent(
            makeLine(texts.noCurrent, {.fontsize = kFontSize, .font = fonts().helvetica_medium, .color = kWarmGrey}));
    if (shows(box.current) && firstShowName(*nowWatching_->current) == firstShowName(*box.current))
        return;

    // The old content must let go of the logo's download before the new one starts its own.
    replaceContent(nullptr);
    content_ = nowWatching_ = add<NowWatching>(tv_, Size(size), *box.current);
    nowWatching_->lockWanted = guarded([this](bool locked) { lockWanted(locked); });
}

void BoxPanel::replaceContent(std::shared_ptr<Node> content) {
    if (content_)
        content_->removeSelf();
    nowWatching_ = nullptr;
    content_ = content ? add(std::move(content)) : nullptr;
}

bool BoxPanel::shows(const Ref<data::Channel>& channel) const {
    return nowWatching_ && isSameChannel(nowWatching_->current, channel);
}

void BoxPanel::showLocked(const Ref<data::Channel>& channel) {
    if (shows(channel))
        nowWatching_->showLocked(channel->locked == true);
}

void BoxPanel::pin(double milliseconds) {
    if (!tv_->list)
        return;
    const double headerEdge = tv_->list->absolutey() - tv_->list->height() / 2;
    const double rest = panelRestingY(*this);
    position.y = std::max(rest, headerEdge - parent()->absolutey() + kHeight / 2);

    const double target = std::min((y() - rest) / kTravelToOpaque, kPinnedAlpha);
    if (background_->alpha == target)
        return;
    const double change = (target - background_->alpha) * milliseconds / kFadeMilliseconds;
    background_->alpha = std::abs(change) < kLeastAlphaStep ? target : background_->alpha + change;
    host::requestRepaint();
}

} // namespace vosa::app
