#pragma once

#include "app/views/home/tv_state.h"
#include "scene/label.h"

namespace vosa::app {

// One channel in a box's list: a tap on its name changes to it, and a long press on its padlock locks or unlocks it.
// It has content only while it is near the screen.
class ChannelRow final : public scene::Node {
public:
    ChannelRow(std::shared_ptr<TvState> tv, Ref<data::SetTopBox> box, Ref<data::Channel> channel);

    // Shows whether the channel is playing, and whether it is locked.
    void refresh();

    Callback<void(Duration lasted)> tapped;
    Callback<void(bool locked)> lockWanted;

private:
    void followDistance();
    void build();
    void addPadlock();

    const std::shared_ptr<TvState> tv_;
    const Ref<data::SetTopBox> box_;
    const Ref<data::Channel> channel_;
    std::shared_ptr<Node> content_;
    Weak<scene::Label> title_;
    Weak<Node> locked_, unlocked_;
};

} // namespace vosa::app
