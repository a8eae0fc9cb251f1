#include "app/views/home/box_row.h"

#include "app/views/common/press_area.h"
#include "app/views/common/row_style.h"
#include "app/views/home/row_list.h"
#include "app/views/home/row_parts.h"
#include "app/views/home/tv_rules.h"
#include "data/data_manager.h"

namespace vosa::app {
namespace {

using data::Channel;
using data::Failure;

constexpr PressArea::Options kNameArea{
    .size = {290, kRowHeight}, .slop = 15, .longestTap = 700ms, .leaving = PressArea::Leaving::releases};
constexpr double kRoomForPanel = 100 + kRowHeight;
constexpr Duration kChangeInterval = 1s;
constexpr Duration kLongestChannelTap = 500ms;
constexpr Milliseconds kRefusalVibration = 80ms;

// What is playing is not always the list's own record of that channel.
void storeLock(data::SetTopBox& box, const List<Channel>& listed, const Ref<Channel>& channel, bool locked) {
    const auto store = [&](const Ref<Channel>& record) {
        if (isSameChannel(record, channel))
            record->locked = locked;
    };
    channel->locked = locked;
    store(box.current);
    std::ranges::for_each(listed, store);
    std::ranges::for_each(data::orEmpty(box.channels), store);
}

} // namespace

BoxRow::BoxRow(std::shared_ptr<TvState> tv, Ref<data::SetTopBox> box, std::size_t number)
    : Node("box row", {screenWidth(), kRowHeight}), tv_(std::move(tv)), box_(std::move(box)),
      panel_(add<BoxPanel>(tv_)), line_(addLine()), name_(*line_, {.name = displayName(*box_, number)}) {
    name_.ended = [this](const std::string& text) { rename(text); };
    panel_->lockWanted = guarded([this](bool locked) {
        if (box_->current)
            setLocked(Ref<Channel>(box_->current), locked);
    });
}

std::shared_ptr<scene::Node> BoxRow::addLine() {
    const auto line = add<Node>("box line", Size(size));
    rows::addBand(*line);
    addShadow(*line);
    const auto area = line->add<PressArea>(kNameArea);
    area->setLeft(screenLeft() + kRowInset);
    area->ignoresPress = guarded([this] { return name_.isTyping(); });
    area->tapped = guarded([this] { tapped(); });
    area->held = guarded([this] {
        held();
        return true;
    });
    return line;
}

void BoxRow::rename(const std::string& name) {
    box_->name = name;
    if (const auto stored = data::findItem(data::orEmpty(tv_->home->tvs), box_->id))
        stored->name = name;
    data::manager().homes.refresh(tv_->home);
    data::manager().devices.changeDeviceName(box_->id, name);
    analytics().sendEvent("Change", kTvView, "Change TV name");
}

void BoxRow::open() {
    panel_->showBox(*box_);
    if (!isAmino(*box_))
        buildChannelList();
    panel_->open();
}

void BoxRow::close() {
    for (const auto& row : std::exchange(channelRows_, {}))
        detach(*row);
    panel_->close();
}

double BoxRow::extraHeight() const {
    return kRoomForPanel + kRowHeight * static_cast<double>(channelRows_.size());
}

List<Channel> BoxRow::channelsToList() {
    if (auto own = data::manager().tv.getChannels(*box_))
        return *std::move(own);
    if (borrowed_.empty()) {
        for (const auto& channel : tv_->channels)
            borrowed_.push_back(std::make_shared<Channel>(*channel));
    }
    return borrowed_;
}

void BoxRow::buildChannelList() {
    listed_ = channelsToList();
    double y = BoxPanel::kHeight;
    for (const auto& channel : listed_) {
        const auto row = channelRows_.emplace_back(addAt(0, make<ChannelRow>(tv_, box_, channel)));
        row->position.y = y += kRowHeight;
        row->tapped = guarded([this, channel](Duration lasted) { channelTapped(channel, lasted); });
        row->lockWanted = guarded([this, channel](bool locked) { setLocked(channel, locked); });
    }
}

void BoxRow::readCurrent() {
    data::manager().tv.current(*box_, guarded([this](const Ref<Channel>& channel) {
        if (!panel_->shows(channel))
            mark(channel);
    }));
}

void BoxRow::mark(const Ref<Channel>& channel) {
    box_->current = channel;
    tv_->lastChange = host::timestamp();
    refreshChannels();
    panel_->showBox(*box_);
}

void BoxRow::refreshChannels() {
    for (const auto& row : channelRows_)
        row->refresh();
    host::requestRepaint();
}

void BoxRow::channelTapped(const Ref<Channel>& channel, Duration lasted) {
    if (tv_->sendingData || host::timestamp() - tv_->lastChange < kChangeInterval)
        tv_->vibra->vibrate(kRefusalVibration);
    else if (lasted <= kLongestChannelTap && channel->locked != true)
        changeChannel(channel);
}

// The record is put back even when the screen has gone by the time of the refusal.
void BoxRow::changeChannel(const Ref<Channel>& channel) {
    const Ref<Channel> before = box_->current;
    const auto replied = guarded([this] { tv_->sendingData = false; });
    const auto showBefore = guarded([this, before] { mark(before); });
    mark(channel);
    tv_->sendingData = true;
    data::manager().tv.changeChannel(*box_, channel, replied, [=, box = box_](Failure failure) {
        if (failure == Failure::refusal) {
            box->current = before;
            showBefore();
        }
        replied();
    });
}

void BoxRow::setLocked(const Ref<Channel>& channel, bool locked) {
    const auto replied = guarded([this] { tv_->sendingData = false; });
    const auto showLock = guarded([this, channel] {
        refreshChannels();
        panel_->showLocked(channel);
    });
    const auto apply = [box = box_, listed = listed_, channel, showLock](bool state) {
        storeLock(*box, listed, channel, state);
        showLock();
    };
    apply(locked);
    tv_->sendingData = true;
    data::manager().tv.setLocked(*box_, *channel, locked, replied, [=](Failure failure) {
        if (failure == Failure::refusal)
            apply(!locked);
        replied();
    });
}

} // namespace vosa::app
