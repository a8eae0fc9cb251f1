/*
 * Slides a box with a date picker up from below the screen and back again. open() fills the box
 * and starts the slide, and the picker gets its callback on arrival. An OK reports the time, waits
 * for the linger, slides the box down and ends in dismiss(), which empties it for the next open().
 */
#include "app/views/activities/picker_box.h"

#include "app/views/activities/calendar_view.h"
#include "app/views/activities/parts.h"
#include "app/views/common/header_bar.h"
#include "scene/rectangle.h"

namespace vosa::app::activities {
namespace {

constexpr Duration kSlideTime = 300ms;
constexpr double kCaptionSize = 14;
constexpr double kCaptionDrop = 30;

void showLetterKeyboard() {
    host::keyboard().setType(host::KeyboardType::standard);
    host::keyboard().show();
}

} // namespace

PickerBox::PickerBox() : Node("calendarBox", {screenWidth(), screenHeight() - HeaderBar::kHeight}) {
    dismiss();
}

void PickerBox::open(const Request& request) {
    // The picker lets what is behind it shine through, and the editor's texts must not.
    add<scene::Rectangle>(Size(size), kPlum);
    const auto picker = add<CalendarView>(request.preselected);
    picker->add<scene::Label>(request.caption, kCaptionSize, fonts().helvetica_regular, kCaptionColor)->position.y =
        -picker->height() / 2 + kCaptionDrop;

    // Holds the request by copy, since the caller's may be gone by the time of the OK.
    const auto dateSaved = guarded([this, request](Timestamp time) {
        // Keeps a second OK from counting during the linger and the slide.
        active = false;
        request.chosen(time);
        showLetterKeyboard();
        slideTo(screenBottom(), request.linger, [this, gone = request.gone] {
            // The box is empty and hidden before gone() runs, so that may open it anew.
            dismiss();
            gone();
        });
    });
    visible = true;
    active = false;
    slideTo(screenTop() + HeaderBar::kHeight, {}, [this, picker, dateSaved] {
        activate();
        host::keyboard().hide();
        picker->dateSaved = dateSaved;
    });
}

void PickerBox::dismiss() {
    anim.stop();
    detachChildren();
    visible = active = false;
    setTop(screenBottom());
}

void PickerBox::slideTo(double edge, Duration delay, Callback<void()> arrived) {
    // The position is that of the middle: an edge at -300 and a height of 700 lead to 50.
    anim.animate({to(position.y, edge + height() / 2)},
                 {.time = kSlideTime, .ease = inOutQuad, .start = delay, .onComplete = std::move(arrived)});
}

} // namespace vosa::app::activities
