#pragma once

#include "app/views/activities/month_calendar.h"
#include "app/views/activities/time_wheel.h"
#include "scene/masked_fbo_object.h"

namespace vosa::app::activities {

// What the date-and-time pickers share: the wheels of the hour and the minute behind their windows, over a calendar.
class PickerPanel : public scene::Node {
protected:
    struct Look {
        double height;
        double backgroundAlpha;
        double wheelsY;
        scene::MaskedFboObject::Channel maskChannel = scene::MaskedFboObject::Channel::alpha;
        TimeWheel::Look wheel;
        MonthCalendar::Look calendar;
    };

    struct Dial {
        std::shared_ptr<TimeWheel> group;
        std::shared_ptr<scene::Focusable> area; // a drag turns the wheel only if it starts here
    };

    static constexpr double kOkSize = 100;
    static constexpr Size kAreaSize{120, 120};

    // With nothing preselected it shows the present.
    PickerPanel(Maybe<Timestamp> preselected, const Look& look);

    void placeOk(std::shared_ptr<scene::Focusable> button, Callback<void()> tapped);
    TimeOfDay wheelTime() const { return {hour_.group->value(), minute_.group->value()}; }

    Dial hour_;
    Dial minute_;
    std::shared_ptr<MonthCalendar> calendar_;

private:
    Dial addDial(Node& layer, const std::string& name, int count, double x, const TimeWheel::Look& look);
};

} // namespace vosa::app::activities
