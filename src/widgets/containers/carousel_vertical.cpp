/*
 * Turns a vertical drag into a target offset and lets the row ease after it. A press in `grab`
 * records how the finger relates to the target, `followFinger` moves the target once the threshold
 * is passed, and the release sends it to the nearest slot through `moveto`. In each frame
 * `advance` first keeps the target in range and then eases the position towards it. The items' own
 * steps read that position to find their distance.
 */
#include "widgets/containers/carousel_vertical.h"

#include "base/whole_number.h"
#include "scene/scene.h"
#include "widgets/containers/transitions.h"

#include <cmath>

namespace vosa::widgets {
namespace {

constexpr double kMoveThreshold = 40;
constexpr double kLeastStep = 0.03;
constexpr double kOvershoot = 0.25; // of an item

// After a frame this long, the items must not leap under the finger.
constexpr double kStall = 100;
constexpr double kStepAfterStall = 1;

} // namespace

CarouselVertical::CarouselVertical(std::string identifier, Size size)
    : CarouselBase(std::move(identifier), size,
                   {.instanceIdentifier = "carousel vertical",
                    .itemsize = scene::screenHeight(),
                    .movethreshold = kMoveThreshold,
                    .transition = transitions::vertical::move_in()}) {
    focus = [this](Point point) { grab(point); };
    focusdrag = [this](Point point) { followFinger(point); };
    defocus = [this] { moveto(selected()); };
    step = [this](double milliseconds) { advance(milliseconds); };
}

void CarouselVertical::insert(std::shared_ptr<Node> child, std::size_t index) {
    // Hidden until its first step has posed it, or it could be drawn at the centre in the
    // meantime.
    child->visible = false;
    // The slot's offset is captured by value before `itemaddposition` moves on, so an item keeps
    // it for good, whatever its index in the list. `posedAt` lives in the closure, which is why
    // that is mutable.
    child->step = guarded([this, &item = *child, lazy = lazyContentOf(*child),
                           itemposition = itemcontainer->itemaddposition, posedAt = std::optional<double>()]() mutable {
        const double distance = distanceOf(itemposition);
        loadByDistance(lazy, distance);
        if (const auto value = place(item, distance, posedAt))
            itemField(item, "transition_value", *value);
    });
    itemField(*child, "itemposition", itemcontainer->itemaddposition);
    itemcontainer->addAt(index, std::move(child));
    itemcontainer->itemaddposition += itemsize;
    contentsize.height = itemsize * itemCount();
}

void CarouselVertical::moveto(int index, Arrival arrival) {
    // Later items lie at negative offsets: with an `itemsize` of 800, index 2 gives -1600.
    instance->targetposition.y = -index * itemsize;
    if (arrival == Arrival::instant)
        instance->position.y = instance->targetposition.y;
    carouselmoved(index);
}

// Goes by the target, not the position, which may still be easing. With an `itemsize` of 800, a
// target of -1100 gives 1500 / 800, so 1; at -1200, exactly halfway, it is 2.
int CarouselVertical::selected() const {
    // A position or a size that a package set may lie past any slot, or give no number.
    return floorToInt((itemsize / 2 - instance->targetposition.y) / itemsize);
}

Motion CarouselVertical::motion() const {
    return {.inertia = inertia, .leastStep = kLeastStep};
}

void CarouselVertical::grab(Point point, double shift) {
    // A row caught in motion stops where it is, and the drag has to pass the threshold again.
    if (std::exchange(instance->moving, false))
        instance->targetposition.y = instance->y() + shift;
    instance->pressOffset.y = instance->targetposition.y - (point.y + shift) * movespeed;
    pressStarted = point;
}

void CarouselVertical::followFinger(Point point) {
    // A target of -800 pressed at y 100 gives a press offset of -900 at `movespeed` 1. At y 30 the
    // finger wants -870, which is 70 away and starts a drag past a threshold of 40.
    const double wanted = instance->pressOffset.y + point.y * movespeed;
    const bool pastThreshold = std::abs(wanted - instance->targetposition.y) > movethreshold;
    // `claimGesture` comes last because it takes the pointer, which must not happen when another
    // condition forbids the drag.
    if (!instance->moving && pastThreshold && canMove() && !nevermove && claimGesture()) {
        stolePointers();
        instance->moving = true;
    }
    if (instance->moving)
        instance->targetposition.y = wanted;
}

bool CarouselVertical::claimGesture() {
    if (scene::pointerStealer() || openItemIsZoomed())
        return false;
    scene::stealPointers(*this);
    return true;
}

bool CarouselVertical::openItemIsZoomed() const {
    const auto* host = dynamic_cast<const ZoomHost*>(openitem.get());
    const CarouselVertical* inner = host ? host->zoomCarousel() : nullptr;
    return inner && inner->openitem;
}

void CarouselVertical::advance(double milliseconds) {
    if (keepTargetInRange(milliseconds))
        approach(instance->position.y, instance->targetposition.y,
                 focused && milliseconds > kStall ? kStepAfterStall : milliseconds);
}

bool CarouselVertical::keepTargetInRange(double milliseconds) {
    auto& target = instance->targetposition.y;
    // A quarter of an item is less than the half at which `selected` would round to a slot past
    // the end.
    target = range().widened(itemsize * kOvershoot).limit(target);
    if (!focused)
        target = motion().springBack(target, range(), milliseconds);
    return true;
}

// An item is centred when the offset cancels its own: -1600 + 1600 is 0, and on a screen 800 high
// the item at 2400 is then at 1.
double CarouselVertical::distanceOf(double itemposition) const {
    return (instance->y() + itemposition) / scene::screenHeight();
}

} // namespace vosa::widgets
