#pragma once

#include "app/screen.h"

namespace vosa::app::activities {

// A prototype of a reminders page, which no card shows: eight pictures that a fling to the left steps through.
class Reminder final : public Screen {
public:
    explicit Reminder(const Context& context);

private:
    void showNext();

    int curId_ = 1;
    std::shared_ptr<scene::Node> curView_;
};

} // namespace vosa::app::activities
