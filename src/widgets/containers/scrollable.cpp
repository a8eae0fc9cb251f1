#include "widgets/containers/scrollable.h"

#include "base/whole_number.h"
#include "scene/scene.h"

#include <cmath>

namespace vosa::widgets {
namespace {

using scene::screenHeight;
using scene::screenWidth;

constexpr double kFlingScreens = 5;
constexpr double kPullForMore = 120;
constexpr double kNearScreens = 4;

} // namespace

Scrollable::Scrollable(std::string identifier, Size size) : Scroller(std::move(identifier), size) {
    swipespeed = (screenWidth() + screenHeight()) / 2 * kFlingScreens;
}

void Scrollable::movetox(double offset, Arrival arrival) {
    instance->targetposition.x = offset;
    if (arrival == Arrival::instant)
        instance->position.x = offset;
}

void Scrollable::movetoy(double offset, Arrival arrival) {
    instance->targetposition.y = offset;
    if (arrival == Arrival::instant)
        instance->position.y = offset;
}

int Scrollable::selected() const {
    // A position that a package set may lie past any slot, or be no number.
    return floorToInt(instance->targetposition.x);
}

void Scrollable::centeronslots() {
    if (!centerslots)
        return;
    const double slot = screenWidth() + itempad;
    movetox(std::floor(selected() / slot) * slot + screenWidth() / 2);
}

void Scrollable::prepare() {
    prepareAhead();
    finishMotion();
    for (const auto& child : Children(instance->children()))
        child->step(0);
}

bool Scrollable::intersectsScreen(const Node& node) const {
    return std::abs(node.absolutex()) - node.width() / 2 <= kNearScreens * screenAtCreation_.width &&
           std::abs(node.absolutey()) - node.height() / 2 <= kNearScreens * screenAtCreation_.height;
}

void Scrollable::insert(std::shared_ptr<Node> child, std::size_t index) {
    if (!child)
        return;
    // What the row is besides a node is found once, since every frame asks.
    child->step = guarded([this, &row = *child, own = dynamic_cast<LazyContent*>(child.get()),
                           watcher = dynamic_cast<ViewWatcher*>(child.get())] { stepChild(row, own, watcher); });
    Scroller::insert(std::move(child), index);
}

Scroller::Rules Scrollable::rules() const {
    return {.view = size,
            .x = {zeroposition - (contentsize.width - size.width), zeroposition},
            .y = {size.height - contentsize.height, 0},
            .motion = {.inertia = inertia, .leastStep = kLeastStep, .maxspeed = maxspeed},
            .ends = !enforcelimits ? Ends::open : (bounce ? Ends::springBack : Ends::snapBack)};
}

bool Scrollable::parentHoldsPointer() const {
    return parent() && scene::pointerStealer() == parent();
}

bool Scrollable::takesPointer() const {
    const Node* holder = scene::pointerStealer();
    return pointerStealer && !parentHoldsPointer() && !(holder && holder->masterSteal);
}

void Scrollable::followFinger(Point point) {
    if (active && haxfix)
        Scroller::followFinger(point);
}

void Scrollable::letGo() {
    if (active)
        endDrag();
}

void Scrollable::endDrag() {
    if (parentHoldsPointer())
        return;
    instance->moving = false;
    centeronslots();
}

void Scrollable::advance(double milliseconds) {
    prepareAhead();
    Scroller::advance(milliseconds);
    if (instance->moving && instance->y() > kPullForMore)
        loadMoreContent();
}

LazyContent* Scrollable::lazyContentOf(Node&) {
    return nullptr;
}

void Scrollable::stepChild(Node& child, LazyContent* own, ViewWatcher* watcher) {
    const Point at = child.absolutePosition();
    const double distance = std::hypot(at.x, at.y);
    LazyContent* lazy = own ? own : lazyContentOf(child);
    if (lazy && autoload) {
        loadByDistance(*lazy, distance);
        // The rows that the content carries away from the centre, as a fling leaves them behind, are not made ahead.
        const bool nearing = !lazy->distance || distance <= *lazy->distance;
        if (!lazy->loaded && distance < preparedistance && nearing)
            ahead_.push_back({distance, child.shared(), lazy});
    }
    child.visible = distance < visibledistance;
    noteDistance(child, watcher, distance);
    if (lazy)
        lazy->distance = distance;
}

void Scrollable::loadByDistance(LazyContent& lazy, double distance) const {
    if (distance < loaddistance) {
        if (!lazy.loaded)
            lazy.load_content();
    } else if (lazy.loaded && distance > unloaddistance.value_or(loaddistance)) {
        lazy.unload_content();
    }
}

// The rows that the last frame found near, the nearest first, before this frame's move brings any of them in.
void Scrollable::prepareAhead() {
    std::ranges::sort(ahead_, {}, &Ahead::distance);
    const Duration start = threadProcessorTime();
    for (const Ahead& next : ahead_) {
        const auto row = next.row.lock();
        if (!row || next.lazy->loaded || !next.lazy->prepare_content())
            continue;
        if (threadProcessorTime() - start >= prepareBudget)
            break;
    }
    ahead_.clear();
}

void Scrollable::noteDistance(Node&, ViewWatcher* watcher, double distance) {
    if (!watcher)
        return;
    if (distance > screenHeight() / 2)
        watcher->inview = false;
    else if (distance < screenHeight() / 2 && !std::exchange(watcher->inview, true))
        watcher->isinView();
}

} // namespace vosa::widgets
