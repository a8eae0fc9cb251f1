/*
 * Runs a row of items that a finger, a fling or `moveto` sends along. Positions count in items and
 * run negative, so slot 2 is in view at -2. Input mostly changes only the instance's target; on
 * each step `advance` wraps or limits that target and moves the position towards it, and
 * `stepItem` then loads and places each item by its distance from the view.
 */
#include "widgets/containers/carousel.h"

#include "base/whole_number.h"
#include "scene/scene.h"
#include "widgets/containers/transitions.h"

#include <cmath>

namespace vosa::widgets {
namespace {

using scene::screenWidth;

constexpr double kMoveThreshold = 60;

// In items.
constexpr double kLeastStep = 0.0001;
constexpr double kOvershoot = 0.75;
// Wider than kOvershoot, so that with bounceOnWrap the target can draw the position past the mark
// at which `advance` goes over to wrapping.
constexpr double kWideOvershoot = 1.5;

} // namespace

Carousel::Carousel(std::string identifier, Size size)
    : CarouselBase(std::move(identifier), size,
                   {.instanceIdentifier = "carousel",
                    .itemsize = screenWidth(),
                    .movethreshold = kMoveThreshold,
                    .transition = transitions::horizontal::coverflow()}) {
    focus = [this](Point point) { grab(point); };
    focusdrag = [this](Point point) { followFinger(point); };
    defocus = [this] { letGo(); };
    swipeLeft = [this](double speed) { return fling(1, speed); };
    swipeRight = [this](double speed) { return fling(-1, speed); };
    step = [this](double milliseconds) { advance(milliseconds); };
    postDraw = [this] { drawNeighbouringLaps(); };
    itemcontainer->step = guarded([this](double milliseconds) {
        if (auto& row = *itemcontainer; row.x() != row.targetposition.x)
            row.position.x = motion().move(row.x(), row.targetposition.x, milliseconds);
    });
}

std::shared_ptr<CarouselItem> Carousel::addAt(std::size_t slot, std::shared_ptr<Node> child) {
    auto item = itemcontainer->addAt(slot, scene::make<CarouselItem>(*this, std::move(child)));
    item->step = guarded([this, &added = *item] { stepItem(added); });
    // The new child is already counted here, so a slot beyond the end gives the last number: slot
    // 9 in a row that held three items gives 4.
    item->index_ = static_cast<int>(std::min(slot, itemcontainer->children().size() - 1)) + 1;
    ++itemcontainer->itemaddposition;
    renumber();
    return item;
}

// Numbers start at 1, while slots start at 0. A number outside the row gives null.
std::shared_ptr<CarouselItem> Carousel::getItem(int number) const {
    if (number < 1 || number > itemCount())
        return nullptr;
    return std::static_pointer_cast<CarouselItem>(itemcontainer->children()[number - 1]);
}

std::vector<std::shared_ptr<CarouselItem>> Carousel::items() const {
    std::vector<std::shared_ptr<CarouselItem>> all;
    for (int number = 1; number <= itemCount(); ++number)
        all.push_back(getItem(number));
    return all;
}

// The caller must still own the item, since its slot is read after it has left the row. That slot
// plus one is the number of the item now in the gap; if the last item went, the loop does not run.
void Carousel::closeGap(const CarouselItem& removed) {
    itemcontainer->detach(removed);
    const int successor = removed.itemposition() + 1;
    for (int number = successor; number <= itemCount(); ++number) {
        getItem(number)->position.x -= getItem(successor)->width();
        --getItem(number)->index_;
    }
    --itemcontainer->itemaddposition;
    renumber();
    prepare();
}

void Carousel::renumber() {
    for (int slot = 0; slot < itemCount(); ++slot)
        getItem(slot + 1)->itemposition_ = slot;
    contentsize.width = itemsize * itemCount();
}

// An eased move sets only the target and leaves the way there to `advance`; an instant one sets
// the position too, so that nothing is left to cover.
void Carousel::moveto(int slot, Arrival arrival) {
    instance->targetposition.x = -slot;
    if (arrival == Arrival::instant)
        instance->position.x = -slot;
    select(slot);
}

void Carousel::select(int item) {
    selecteditem_ = item;
    carouselmoved(item);
}

Motion Carousel::motion() const {
    return {.inertia = inertia, .leastStep = kLeastStep};
}

// Half the screen is one item.
double Carousel::travel(Point point) const {
    return point.x * movespeed * 2 / screenWidth();
}

// A press on a moving row stops it where it is. The offset makes the first drag ask for the target
// unchanged: a target of -2 pressed at a travel of 0.5 gives -2.5, and a drag to 0.8 then asks for
// -1.7.
void Carousel::grab(Point point) {
    if (std::exchange(instance->moving, false))
        instance->targetposition.x = instance->x();
    instance->pressOffset.x = instance->targetposition.x - travel(point);
}

void Carousel::followFinger(Point point) {
    const double wanted = instance->pressOffset.x + travel(point);
    // As travel doubles the distance, a threshold of 60 at a movespeed of 1 is passed after 30
    // units of finger movement, whatever the screen's width.
    const bool pastThreshold = std::abs(wanted - instance->targetposition.x) > movethreshold / screenWidth();
    if (pastThreshold && canMove() && !nevermove && !scene::pointerStealer()) {
        scene::stealPointers(*this);
        instance->moving = true;
    }
    if (instance->moving)
        instance->targetposition.x = wanted;
}

void Carousel::letGo() {
    // Rounds to the nearest slot: a target of -1.6 gives floor(2.1), which is 2.
    int slot = floorToInt(0.5 - instance->targetposition.x);
    if (moveToSelectedItem)
        instance->targetposition.x = -slot;
    // Only the reported number is folded into the row; the target keeps the unfolded slot, so a
    // wrapping row goes on to the neighbouring copy. With five items, a target of 0.7 snaps to 1
    // and selects item 5.
    if (slot < 0)
        slot += itemCount();
    else if (slot >= itemCount())
        slot -= itemCount();
    select(slot + 1);
}

// Never takes the swipe, so that the release still follows and snaps.
bool Carousel::fling(double direction, double speed) {
    if (focused)
        instance->targetposition.x += direction * swipefunc(0, swipespeed / screenWidth(), speed);
    return false;
}

void Carousel::advance(double milliseconds) {
    auto& target = instance->targetposition.x;
    // Five items give -4 to 0. The min keeps an empty row at 0 to 0, where 1 - 0 would put the
    // lower end above the upper.
    const Range slots{std::min(1.0 - itemCount(), 0.0), 0};
    const bool withinContent = instance->x() > slots.least - kOvershoot && instance->x() < kOvershoot;
    if (wrap && !(bounceOnWrap && withinContent)) {
        wrapAround();
    } else {
        target = slots.widened(bounceOnWrap ? kWideOvershoot : kOvershoot).limit(target);
        // A held row stays stretched past its end; it springs back once the finger is gone.
        if (!focused)
            target = motion().springBack(target, slots, milliseconds);
    }
    approach(instance->position.x, target, milliseconds);
}

void Carousel::wrapAround() {
    auto& target = instance->targetposition.x;
    if (target <= 1 && target >= -itemCount())
        return;
    // All three values shift by one lap together, so the remaining way stays the same and a drag
    // goes on without a jump. With five items, a target of 1.2 and a position of 1 become -3.8 and
    // -4.
    const double lap = target > 1 ? -itemCount() : itemCount();
    target += lap;
    instance->position.x += lap;
    instance->pressOffset.x += lap;
}

// In screen widths, 0 being the item in view: with items as wide as the screen and a position of
// -2, slot 3 is at 1.
double Carousel::distanceOf(int slot) const {
    return (instance->x() * itemsize + slot * itemsize) / screenWidth();
}

void Carousel::stepItem(CarouselItem& item) const {
    const double distance = distanceOf(item.itemposition_);
    loadByDistance(item.lazy.get(), distance);
    place(item, distance, item.distance_);
}

// Each item stands in for its own copies, which fill the view beyond the ends of the row.
void Carousel::drawNeighbouringLaps() const {
    if (!wrap)
        return;
    for (const auto& item : items()) {
        const bool wasVisible = item->visible;
        const bool wasActive = item->active;
        for (const int lap : {itemCount(), -itemCount()}) {
            place(*item, distanceOf(item->itemposition_ + lap), item->distance_);
            item->drawTree();
        }
        // Returns the item from its last copy's place to its own. The flags follow last, so that
        // nothing that placing or drawing did to them remains.
        place(*item, distanceOf(item->itemposition_), item->distance_);
        item->visible = wasVisible;
        item->active = wasActive;
    }
}

} // namespace vosa::widgets
