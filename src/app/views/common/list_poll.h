#pragma once

#include "app/common.h"

namespace vosa::app {

// Has a screen fetch its list every five seconds, without waiting for the replies. It ends by itself when a fetch is
// due and the screen is inactive. It keeps frames coming while the screen is active, since timers run only in frames.
class ListPoll {
public:
    enum class First { now, later };
    enum class Frames { keptComing, leftToOthers };

    ListPoll(scene::Node& screen, Callback<void()> fetch, Frames frames = Frames::keptComing);
    ListPoll(const ListPoll&) = delete;

    // One that is running starts anew.
    void start(First first = First::now);
    void stop() { timer_->anim.stop(); }

private:
    scene::Node& screen_;
    Callback<void()> fetch_;
    std::shared_ptr<scene::Node> timer_;
};

} // namespace vosa::app
