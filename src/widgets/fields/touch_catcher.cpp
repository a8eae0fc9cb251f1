/*
 * Turns touches into the end of typing or into repeated deletion. A press below the field's killY
 * line sets a time for the next deletion; stepTree deletes once that time has come, for as long as
 * the touch is held and the last key was a backspace. It holds the field weakly and removes itself
 * when the field is gone or no longer types.
 */
#include "widgets/fields/touch_catcher.h"

#include "base/utf8.h"
#include "scene/scene.h"

namespace vosa::widgets {
namespace {

constexpr Milliseconds kRepeatDelay = 500ms;
constexpr Milliseconds kRepeatInterval = 150ms;

} // namespace

TouchCatcher::TouchCatcher(TextField& field) : Focusable("pointerStealer for input"), field_(&field) {
    masterSteal = true;
    relativePress = [this](Point point) { pressed(point); };
    relativeRelease = [this] { nextDeletion_.reset(); };
    pointerReset = [this] { nextDeletion_.reset(); };
}

void TouchCatcher::pressed(Point point) {
    if (!field_ || !field_->isTyping)
        return;
    if (field_->stealerActive)
        scene::stealPointers(*this);
    // y grows downwards: with a killY of 75, a press at 100 arms deletion and one at 40 ends
    // typing.
    if (point.y >= field_->killY)
        nextDeletion_ = host::timestamp() + kRepeatDelay;
    else if (field_->stealerActive)
        field_->endTyping();
}

void TouchCatcher::stepTree() {
    // The field may have gone with its screen, or been taken out of typing by its owner.
    if (!field_ || !field_->isTyping) {
        removeSelf();
    } else if (deleting && nextDeletion_ && host::timestamp() >= *nextDeletion_) {
        // A press at 0 ms deletes at about 500, 650 and 800 ms. No key hooks run, and the field's
        // own stepTyping shows the change.
        field_->string.resize(utf8::withoutLast(field_->string).size());
        nextDeletion_ = host::timestamp() + kRepeatInterval;
        host::requestRepaint();
    }
    Focusable::stepTree();
}

} // namespace vosa::widgets
