#include "app/views/common/list_poll.h"

namespace vosa::app {
namespace {

constexpr Duration kInterval = 5s;

} // namespace

ListPoll::ListPoll(scene::Node& screen, Callback<void()> fetch, Frames frames)
    : screen_(screen), fetch_(std::move(fetch)), timer_(screen.add<scene::Node>("list poll")) {
    if (frames == Frames::keptComing) {
        timer_->step = screen.guarded([&screen] {
            if (screen.active)
                host::requestRepaint();
        });
    }
}

void ListPoll::start(First first) {
    stop();
    timer_->anim.after(kInterval, screen_.guarded([this] {
        if (screen_.active)
            start();
    }));
    if (first == First::now)
        fetch_();
}

} // namespace vosa::app
