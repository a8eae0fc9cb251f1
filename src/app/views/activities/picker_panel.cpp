/*
 * Puts together what a date-and-time picker shows: a background, two wheels seen through a mask, a
 * colon and a month calendar. The constructor places the masked layer first, since addDial() reads
 * its position, and then sets the wheels and the calendar from one time. A derived picker brings
 * its own OK button through placeOk() and reads the wheels with wheelTime().
 */
#include "app/views/activities/picker_panel.h"

#include "app/views/common/header_bar.h"
#include "scene/rectangle.h"

namespace vosa::app::activities {
namespace {

constexpr Color kBackground = rgb(0x1F0F20);
constexpr Size kLayerSize{480, 854};      // that of the mask
constexpr double kWindowsY = -238.547486; // where a wheel shows through the mask
constexpr double kColonLift = 12.6;
constexpr int kHours = 24;
constexpr int kMinutes = 60;

} // namespace

PickerPanel::PickerPanel(Maybe<Timestamp> preselected, const Look& look)
    : Node("calendar", {screenWidth(), look.height}) {
    const auto background =
        add<scene::Rectangle>(Size{screenWidth(), screenHeight() - HeaderBar::kHeight}, kBackground);
    background->alpha = look.backgroundAlpha;
    background->blend = true;

    const auto layer = add<scene::MaskedFboObject>("wheels", kLayerSize, scene::ImageSource("timepicker/mask.png"));
    layer->maskChannel = look.maskChannel;
    // Shifts the whole layer so that the mask's windows come to wheelsY. For a wheelsY of -200 the
    // layer goes to about 38.5, and -238.5 within it is -200 on the panel.
    layer->position.y = look.wheelsY - kWindowsY;
    const double wheelX = screenWidth() / 6.7 + 2;
    hour_ = addDial(*layer, "hour", kHours, -wheelX, look.wheel);
    minute_ = addDial(*layer, "minute", kMinutes, wheelX, look.wheel);
    add<scene::Image>("timepicker/colon.png")->position.y = look.wheelsY - kColonLift;

    const TimeOfDay time = timeOfDayOf(preselected.value_or(host::timestamp()));
    hour_.group->setValue(time.hour);
    minute_.group->setValue(time.minute);
    // Passes on that nothing was preselected, rather than today, so that the calendar does not
    // remember today as a picked day.
    calendar_ = add<MonthCalendar>(preselected ? Maybe<Date>(dateOf(*preselected)) : std::nullopt, look.calendar);
}

void PickerPanel::placeOk(std::shared_ptr<scene::Focusable> button, Callback<void()> tapped) {
    button->identifier = "picker OK";
    button->position.y = screenHeight() / 3;
    button->click = guarded(std::move(tapped));
    add(std::move(button));
}

PickerPanel::Dial PickerPanel::addDial(Node& layer, const std::string& name, int count, double x,
                                       const TimeWheel::Look& look) {
    // The wheel is a child of the layer but its area is one of the panel, which is why the area's
    // y has the layer's added.
    const Dial dial{layer.add<TimeWheel>(name, count, look), add<scene::Focusable>(name + " area", kAreaSize)};
    dial.group->moveTo(x, kWindowsY);
    dial.area->moveTo(x, layer.y() + kWindowsY);
    return dial;
}

} // namespace vosa::app::activities
