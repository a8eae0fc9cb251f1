/*
 * Turns the pointer hooks into a press: beginPress sets `focused`, and the drag and release
 * handlers return at once without it, so a touch that began elsewhere does not click.
 */
#include "scene/focusable.h"

namespace vosa::scene {

Focusable::Focusable(std::string identifier, Size size) : Quad(std::move(identifier), size) {
    relativePress = [this](Point point) { beginPress(point); };
    relativeDrag = [this](Point point) { followPress(point); };
    relativeRelease = [this](Point point) { finishPress(point); };
    pointerReset = [this] { endFocus({}); };
}

void Focusable::beginPress(Point point) {
    if (!active || !hits(point))
        return;
    focus(point);
    focused = true;
}

void Focusable::followPress(Point point) {
    if (!focused)
        return;
    if (hits(point))
        focusdrag(point);
    else
        endFocus(point);
}

void Focusable::finishPress(Point point) {
    if (!focused)
        return;
    // The node may have been turned off or hidden since the press began.
    if (active && visible)
        click(point);
    endFocus(point);
}

void Focusable::endFocus(Point point) {
    defocus(point);
    focused = false;
}

} // namespace vosa::scene
