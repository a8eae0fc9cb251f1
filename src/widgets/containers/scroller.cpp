#include "widgets/containers/scroller.h"

#include "scene/scene.h"

#include <cmath>

namespace vosa::widgets {
namespace {

constexpr double kOvershoot = 0.25; // of the view
constexpr double kLongestFrame = 66;

} // namespace

Scroller::Scroller(std::string identifier, Size size)
    : Focusable(std::move(identifier), size), instance(scene::make<MovingNode>("scrollable")), contentsize(size) {
    Node::insert(instance, kOnTop);

    focus = [this](Point point) { grab(point); };
    focusdrag = [this](Point point) { followFinger(point); };
    defocus = [this] { letGo(); };
    step = [this](double milliseconds) { advance(milliseconds); };
    swipeUp = [this](double speed) { return fling(instance->targetposition.y, flingReach(speed)); };
    swipeDown = [this](double speed) { return fling(instance->targetposition.y, -flingReach(speed)); };
    swipeLeft = [this](double speed) { return fling(instance->targetposition.x, flingReach(speed)); };
    swipeRight = [this](double speed) { return fling(instance->targetposition.x, -flingReach(speed)); };
}

void Scroller::insert(std::shared_ptr<Node> child, std::size_t index) {
    if (child)
        instance->addAt(index, std::move(child));
}

// From where the content is, not from where it is heading: so a press stops a glide.
void Scroller::grab(Point point) {
    instance->pressOffset = Point{instance->x(), instance->y()} - point * movespeed;
    if (instance->moving)
        instance->resetpress();
}

void Scroller::followFinger(Point point) {
    auto& target = instance->targetposition;
    const Point wanted = instance->pressOffset + point * movespeed;
    if (!instance->moving) {
        const Size view = rules().view;
        const bool across = contentsize.width != view.width && std::abs(wanted.x - target.x) > movethreshold;
        const bool along = contentsize.height != view.height && std::abs(wanted.y - target.y) > movethreshold;
        if (!across && !along)
            return;
        if (takesPointer())
            scene::stealPointers(*this);
        instance->moving = true;
    }
    target.x = wanted.x;
    target.y = wanted.y;
}

// Never takes the swipe, so that the release still follows.
bool Scroller::fling(scene::Property& target, double reach) const {
    if (focused)
        target += reach;
    return false;
}

void Scroller::advance(double milliseconds) {
    if (milliseconds > 0)
        glide(milliseconds);
}

void Scroller::glide(double milliseconds) {
    const Rules now = rules();
    keepTargetInRange(now, milliseconds);

    const auto& target = instance->targetposition;
    const double time = std::min(milliseconds, kLongestFrame) / (focused ? 1 : 2);
    bool glided = false;
    const auto approach = [&](scene::Property& offset, double goal) {
        if (offset == goal)
            return;
        offset = now.motion.move(offset, goal, time);
        glided = true;
    };
    if (contentsize.width != now.view.width)
        approach(instance->position.x, target.x);
    if (contentsize.height != now.view.height)
        approach(instance->position.y, target.y);

    if (instance->x() == target.x && instance->y() == target.y)
        instance->moving = false;
    // The glide after a release changes the screen too, and a frame that nothing asks for is not drawn.
    if (instance->moving || glided)
        host::requestRepaint();
}

void Scroller::keepTargetInRange(const Rules& rules, double milliseconds) {
    if (rules.ends == Ends::open)
        return;
    const auto keep = [&](scene::Property& target, Range rest, double view) {
        target = rest.widened(view * kOvershoot).limit(target);
        if (focused)
            return;
        target =
            rules.ends == Ends::springBack ? rules.motion.springBack(target, rest, milliseconds) : rest.limit(target);
    };
    keep(instance->targetposition.x, rules.x, rules.view.width);
    keep(instance->targetposition.y, rules.y, rules.view.height);
}

} // namespace vosa::widgets
