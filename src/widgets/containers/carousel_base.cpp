/*
 * Poses carousel items by their distance from the centre instead of scrolling a parent node. A
 * derived class eases its offset through `approach`, and hands each item's distance to
 * `loadByDistance` for its content and to `place` for its look. The transition held here turns
 * that distance into a pose, so changing it has to clear what the old one left on the items.
 */
#include "widgets/containers/carousel_base.h"

#include <cmath>

namespace vosa::widgets {
namespace {

constexpr double kActiveWithin = 0.2;
constexpr double kVisibleWithin = 1;
constexpr double kPosedWithin = 2;

void resetPose(scene::Node& item) {
    item.position.x = item.position.y = item.position.z = 0;
    item.rotate.x = item.rotate.y = item.rotate.z = 0;
    item.setScale(1);
    item.alpha = 1;
}

} // namespace

CarouselBase::CarouselBase(std::string identifier, Size size, Defaults defaults)
    : Focusable(std::move(identifier), size), instance(scene::make<MovingNode>(std::move(defaults.instanceIdentifier))),
      itemcontainer(scene::make<ItemContainer>("item container")), itemsize(defaults.itemsize), contentsize(size),
      movethreshold(defaults.movethreshold), transition_(std::move(defaults.transition)) {
    // Named on `Node`, because a carousel's own `insert` puts the child among the items.
    Node::insert(instance, kOnTop);
    Node::insert(itemcontainer, kOnTop);
}

void CarouselBase::setTransition(Transition transition) {
    for (const auto& item : itemcontainer->children())
        resetPose(*item);
    transition_ = std::move(transition);
    itemcontainer->reverseDrawOrder = transition_.reverse_draw;
}

void CarouselBase::prepare() {
    // Goes over a copy of the list, so a step that adds or removes items does not disturb the
    // loop.
    for (const auto& item : Children(itemcontainer->children()))
        item->step(0);
}

void CarouselBase::loadByDistance(LazyContent* lazy, double distance) const {
    if (!lazy)
        return;
    // The bound itself is out: with `unload_distance` 1, an item at 0.99 loads and one at exactly
    // 1 unloads.
    const bool wanted = std::abs(distance) < unload_distance;
    if (wanted != lazy->loaded)
        wanted ? lazy->load_content() : lazy->unload_content();
    // Written last, so `load_content` still sees the distance of the frame before, or none at
    // first.
    lazy->distance = distance;
}

std::optional<double> CarouselBase::place(Node& item, double distance, std::optional<double>& posedAt) const {
    item.active = std::abs(distance) <= kActiveWithin;
    item.visible = std::abs(distance) <= kVisibleWithin;
    // An empty `posedAt` equals no distance, so the first frame within 2 screens sets a pose.
    // Farther out the old pose stays, unseen, as the item is already invisible.
    if (distance == posedAt || std::abs(distance) > kPosedWithin)
        return std::nullopt;
    posedAt = distance;
    return transition_.apply(item, distance);
}

void CarouselBase::approach(scene::Property& offset, double target, double milliseconds) {
    if (canMove() && offset != target)
        offset = motion().move(offset, target, focused ? milliseconds : milliseconds / 2);
    // `Motion::move` returns the target itself for a step below `leastStep`, so this exact
    // comparison can come true.
    if (!focused && offset == target)
        instance->moving = false;
    if (instance->moving)
        host::requestRepaint();
}

} // namespace vosa::widgets
