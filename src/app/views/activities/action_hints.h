#pragma once

#include "app/views/activities/activity_screen.h"

namespace vosa::app::activities {

// Three switches for which of the family's lists the user is told about when they change.
class ActionHints final : public ActivityScreen {
public:
    explicit ActionHints(const Context& context);

    using ActivityScreen::show;
    void show() override;
};

} // namespace vosa::app::activities
