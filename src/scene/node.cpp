#include "scene/node.h"

#include "base/resource_account.h"
#include "scene/gl/glib.h"
#include "scene/scene.h"

#include <algorithm>
#include <cmath>

namespace vosa::scene {
namespace {

// After an idle spell, motion that is driven by steps goes on from where it was.
constexpr Duration kLongestStep = 60ms;

// About what a node holds besides its identifier, with the handle that a script keeps of it, charged to the account
// that it is made for, so that a package that keeps making nodes runs out of memory as with any other object.
constexpr std::size_t kNodeBytes = 1024;

} // namespace

Node::Node(std::string identifier, Size size)
    : laststep_(Scene::instance().stepTime()), identifier(std::move(identifier)),
      size(*this, size, &modelMatrixChanged_), self_(Ownership::Offer::accept(*this)),
      activeCamera_(Scene::instance().camera), viewMatrix_(activeCamera_->viewMatrix) {
    if (const ResourceAccount* account = ResourceAccount::current()) {
        madeFor_ = account->weak_from_this();
        madeForAddress_ = account;
        // A refusal throws before the node counts, and no node is made.
        HeldMemory::take(kNodeBytes + this->identifier.size(), held_);
        Scene::instance().madeForAccounts_.insert(this);
    }
    ++Scene::instance().nodeCount_;
}

void Node::rename(std::string name) {
    if (drawsForAPackage())
        HeldMemory::take(kNodeBytes + name.size(), held_);
    identifier = std::move(name);
}

// Asked at each change that a package makes to a node, so without taking the account: an account at the address is
// this one, unless the one that the node was made for has gone and another came in its place.
bool Node::madeFor(const ResourceAccount& account) const {
    return madeForAddress_ == &account && !madeFor_.expired();
}

Node::~Node() {
    if (madeForAddress_)
        Scene::instance().madeForAccounts_.erase(this);
    --Scene::instance().nodeCount_;
}

template <class Visit>
void Node::forEachChild(Visit visit) const {
    for (std::size_t i = 0, count = children_.size(); i < std::min(count, children_.size()); ++i) {
        const auto child = children_[i];
        visit(*child);
    }
}

template <class Visit>
bool Node::anyChildFromTop(Visit visit) const {
    for (std::size_t i = children_.size(); i-- > 0;) {
        if (i >= children_.size())
            continue;
        const auto child = children_[i];
        if (visit(*child))
            return true;
    }
    return false;
}

template <class Visit>
void Node::forEachChildFromTop(Visit visit) const {
    anyChildFromTop([&](Node& child) {
        visit(child);
        return false;
    });
}

int Node::depth() const {
    return parent() ? parent()->depth() + 1 : 1;
}

std::optional<Animator::Moment> Node::nextTimer() const {
    std::optional<Animator::Moment> first = anim.nextTimer();
    for (const auto& child : children_) {
        if (const auto due = child->nextTimer())
            first = std::min(first.value_or(*due), *due);
    }
    return first;
}

void Node::insert(std::shared_ptr<Node> child, std::size_t index) {
    const bool seen = !child->showsNothing();
    link(std::move(child), index);
    if (seen)
        host::requestRepaintUnlessIos();
}

void Node::offer(std::shared_ptr<Node> child, std::size_t index) {
    if (replacements_ && replacements_->add)
        replacements_->add(std::move(child), index);
    else
        insert(std::move(child), index);
}

void Node::link(std::shared_ptr<Node> child, std::size_t index) {
    child->parent_ = this;
    child->holder_ = this;
    if (child->drawHooks_)
        markDrawHooks();
    if (getCamera() || child->activeCamera_ != activeCamera_)
        child->updateCamera(activeCamera_);
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(std::min(index, children_.size())),
                     std::move(child));
}

void Node::removeSelf() {
    anim.stop();
    visible = false;
    Scene::instance().removeObject(*this);
}

void Node::unlink(Node& gone) {
    // A script that shifts the list, as `table.remove` does, holds a child twice for a moment.
    const bool stays =
        std::ranges::find(children_, &gone, [](const auto& held) { return held.get(); }) != children_.end();
    if (gone.parent_.get() == this && !stays)
        gone.parent_ = nullptr;
    if (gone.holder_.get() == this && !stays)
        gone.holder_ = nullptr;
}

void Node::detach(const Node& child) {
    const auto found = std::ranges::find(children_, &child, [](const auto& held) { return held.get(); });
    if (found == children_.end())
        return;
    const auto gone = std::move(*found);
    children_.erase(found);
    unlink(*gone);
}

void Node::detachAt(std::size_t index) {
    if (index >= children_.size())
        return;
    const auto gone = std::move(children_[index]);
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    unlink(*gone);
}

void Node::detachChildren() {
    for (const auto& gone : std::exchange(children_, {})) {
        if (gone->parent_.get() == this)
            gone->parent_ = nullptr;
        if (gone->holder_.get() == this)
            gone->holder_ = nullptr;
    }
}

void Node::setChild(std::size_t index, std::shared_ptr<Node> child) {
    const bool replaces = index < children_.size();
    link(std::move(child), index);
    if (replaces) {
        const auto gone = std::move(children_[index + 1]);
        children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index) + 1);
        unlink(*gone);
    }
    host::requestRepaintUnlessIos();
}

void Node::unload() {
    onUnload();
    host::requestRepaintUnlessIos();
}

void Node::unloadtree() {
    forEachChildFromTop([](Node& child) { child.unloadtree(); });
    unload();
}

void Node::moveTo(double newX, double newY) {
    position.x = newX;
    position.y = newY;
}

void Node::resize(double newWidth, double newHeight) {
    size.width = newWidth;
    size.height = newHeight;
}

void Node::setScale(double factor) {
    scale.x = factor;
    scale.y = factor;
}

double Node::absolutex() const {
    return x() + (parent() ? parent()->absolutex() : 0);
}

double Node::absolutey() const {
    return y() + (parent() ? parent()->absolutey() : 0);
}

Point Node::absolutePosition() const {
    // Summed in the order that the two above sum, to the same bits.
    const Point above = parent() ? parent()->absolutePosition() : Point{};
    return {x() + above.x, y() + above.y};
}

double Node::absolutescalex() const {
    return scale.x * (parent() ? parent()->absolutescalex() : 1);
}

double Node::absolutescaley() const {
    return scale.y * (parent() ? parent()->absolutescaley() : 1);
}

double Node::absolutealpha() const {
    return alpha * (parent() ? parent()->absolutealpha() : 1);
}

Point Node::toRelative(Point point) const {
    return {point.x - screenWidth() / 2 - absolutex(), point.y - screenHeight() / 2 - absolutey()};
}

bool Node::hit(Point relative) const {
    return std::abs(relative.x) <= width() / 2 && std::abs(relative.y) <= height() / 2;
}

void Node::hide(Duration time, Callback<void()> completed) {
    const auto finish = [this, completed] {
        visible = false;
        deactivate();
        completed();
    };
    anim.stop();
    anim.animate({to(alpha, 0)}, {.time = time, .ease = inOutQuad, .onComplete = finish});
}

void Node::show(Duration time, Callback<void()> completed) {
    const auto finish = [this, completed] {
        activate();
        completed();
    };
    anim.stop();
    visible = true;
    anim.animate({to(alpha, 1)}, {.time = time, .ease = inOutQuad, .onComplete = finish});
}

Node::Replacements& Node::replacements() {
    if (!replacements_)
        replacements_ = std::make_unique<Replacements>();
    return *replacements_;
}

void Node::passPointer(const Operation<void, Point>& event, Point point) {
    forEachChildFromTop([&](Node& child) {
        if (child.active)
            child.perform(event, point);
    });
}

void Node::press(Point point) {
    if (relativePress)
        relativePress(toRelative(point));
    absolutePress(point);
    passPointer(operation::press, point);
}

void Node::drag(Point point) {
    if (relativeDrag)
        relativeDrag(toRelative(point));
    absoluteDrag(point);
    passPointer(operation::drag, point);
}

void Node::release(Point point) {
    if (relativeRelease)
        relativeRelease(toRelative(point));
    absoluteRelease(point);
    passPointer(operation::release, point);
}

void Node::passPinch(const Operation<void, const Pinch&>& event, const Callback<void(const Pinch&)>& hook,
                     const Pinch& pinch) {
    if (!active)
        return;
    if (hook)
        hook({toRelative(pinch.centre), pinch.distance, pinch.angle});
    forEachChildFromTop([&](Node& child) { child.perform(event, pinch); });
}

void Node::pinchpress(const Pinch& pinch) {
    passPinch(operation::pinchpress, pinchrelativePress, pinch);
}

void Node::pinchdrag(const Pinch& pinch) {
    passPinch(operation::pinchdrag, pinchrelativeDrag, pinch);
}

void Node::pinchrelease(const Pinch& pinch) {
    passPinch(operation::pinchrelease, pinchrelativeRelease, pinch);
}

bool Node::swipe(Point direction) {
    if (!active)
        return false;
    forEachChildFromTop([&](Node& child) { child.perform(operation::swipe, direction); });
    preSwipe(direction);

    const double across = std::abs(direction.x);
    const double along = std::abs(direction.y);
    if (across > along)
        return direction.x > 0 ? swipeLeft(across) : swipeRight(across);
    return direction.y > 0 ? swipeUp(along) : swipeDown(along);
}

void Node::resetpress() {
    if (!active)
        return;
    forEachChildFromTop([](Node& child) { child.perform(operation::resetpress); });
    if (Scene::instance().getpointerStealer() != this)
        pointerReset();
}

void Node::keydown(const host::KeyEvent& key) {
    if (active)
        forEachChildFromTop([&](Node& child) { child.perform(operation::keydown, key); });
    keyPressed(key);
}

bool Node::back() {
    return active && (anyChildFromTop([](Node& child) { return child.perform(operation::back); }) || backPressed());
}

void Node::pause() {
    if (!active)
        return;
    forEachChildFromTop([](Node& child) { child.perform(operation::pause); });
    postPause();
}

void Node::resume() {
    if (!active && !host::isIos())
        return;
    forEachChildFromTop([](Node& child) { child.perform(operation::resume); });
    host::requestRepaintUnlessIos();
    postResume();
}

void Node::activate() {
    forEachChild([](Node& child) { child.perform(operation::activate); });
    active = true;
    postActivate();
}

void Node::deactivate() {
    forEachChild([](Node& child) { child.perform(operation::deactivate); });
    active = false;
    postDeactivate();
}

void Node::stepTree() {
    if (Scene::instance().traceFrames)
        host::log("TEST DEBUG - step : {}", identifier);

    const Timestamp now = Scene::instance().stepTime();
    const Duration timedelta = std::min<Duration>(now - std::exchange(laststep_, now), kLongestStep);
    anim.step();
    preStep();
    step(timedelta.count());
    forEachChild([](Node& child) { child.stepTree(); });
    postStep();
}

void Node::drawTree() {
    if (Scene::instance().traceFrames)
        host::log("TEST DEBUG {}{}{}", identifier, parent() ? " < " : "", parent() ? parent()->identifier : "");
    if (debugdraw)
        host::log("DEBUG DRAW: {}", identifier);
    if (!visible)
        return;
    if (!mayDrawItself())
        return;

    preUpdate();
    update();
    postUpdate();
    preDraw();
    paint();

    if (reverseDrawOrder)
        forEachChildFromTop([](Node& child) { child.drawTree(); });
    else
        drawChildren();
    postDraw();
}

bool Node::mayDrawItself() const {
    const auto account = madeFor_.lock();
    if (!account || !(paints() || preUpdate || postUpdate || preDraw || postDraw))
        return true;
    return Scene::instance().mayDraw(*account, coveredArea());
}

double Node::coveredArea() const {
    // The box of its size about its centre, as far as it lies on the screen, whose centre is the origin.
    const Size covered = size;
    const auto onScreen = [](double centre, double side, double screen) {
        return std::max(0.0, std::min(centre + side / 2, screen / 2) - std::max(centre - side / 2, -screen / 2));
    };
    return onScreen(absolutex(), std::abs(covered.width * absolutescalex()), screenWidth()) *
           onScreen(absolutey(), std::abs(covered.height * absolutescaley()), screenHeight());
}

void Node::drawChildren() {
    Scene& scene = Scene::instance();
    Occlusion& occlusion = scene.occlusion();
    const bool covers = occlusion.collecting() && children_.size() > 1;
    const std::size_t depth = occlusion.depth();
    // A hidden child, as most rows of a long list are, is left out unless it has a line to log, which it writes
    // before it finds itself hidden.
    const bool traced = scene.traceFrames;
    std::size_t nextRun = 0;
    for (std::size_t i = 0, count = children_.size(); i < std::min(count, children_.size()); ++i) {
        if (covers && i == nextRun)
            nextRun = pushCovers(i, count);
        const Node& child = *children_[i];
        if (covers)
            occlusion.reach(child);
        if (!child.visible && !child.debugdraw && !traced)
            continue;
        const auto held = children_[i];
        held->drawTree();
    }
    if (covers)
        occlusion.popTo(depth);
}

// What a later child paints opaquely need not be drawn beneath it first. That holds only while nothing can change the
// later child before its turn, so the covers are taken for a run of children that ends at the first one that may run a
// hook, and the next run's when that one is done. A hidden child runs none: only code could show it again. Gives the
// index where the next run starts.
std::size_t Node::pushCovers(std::size_t from, std::size_t count) const {
    const auto mayRunHooks = [](const Node& child) { return child.drawHooks_ && child.visible; };
    const std::size_t end = std::min(count, children_.size());
    std::size_t last = from;
    while (last + 1 < end && !mayRunHooks(*children_[last]))
        ++last;
    Occlusion& occlusion = Scene::instance().occlusion();
    for (std::size_t i = last; i > from; --i) {
        Node& child = *children_[i];
        if (!child.visible)
            continue;
        if (const auto cover = child.opaqueCover())
            occlusion.push(*cover, child);
    }
    return last + 1;
}

void Node::markDrawHooks() {
    for (Node* node = this; node && !node->drawHooks_; node = node->parent())
        node->drawHooks_ = true;
}

DrawHook& DrawHook::operator=(Callback<void()> callback) {
    callback_ = std::move(callback);
    if (callback_)
        owner_.markDrawHooks();
    return *this;
}

void Node::update() {
    // A quad's matrix turns y downwards, which makes the side that faces the viewer its back.
    if (drawBackside) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
    }
    glDisable(GL_DEPTH_TEST);
    setBlending(blend);

    bringMatricesUpToDate();
    if (!children_.empty())
        modelViewMatrix_ = viewMatrix_ * modelMatrix_;
}

void Node::bringMatricesUpToDate() {
    const Node* above = parent();
    viewMatrix_ = above ? above->modelViewMatrix_ : camera().viewMatrix;
    if (std::exchange(modelMatrixChanged_, false))
        updateModelMatrix();
}

void Node::updateModelMatrix() {
    const double unitsPerWorldUnit = screenWidth() / (2 * camera().translateScale);
    modelMatrix_ = identity();
    translate(modelMatrix_, x() / unitsPerWorldUnit, -position.y / unitsPerWorldUnit, position.z / unitsPerWorldUnit);
    if (rotate.z != 0)
        rotateZ(modelMatrix_, rotate.z);
    if (rotate.y != 0)
        rotateY(modelMatrix_, rotate.y);
    if (rotate.x != 0)
        rotateX(modelMatrix_, rotate.x);
    scene::scale(modelMatrix_, scale.x, scale.y, scale.z);
}

void Node::setCamera(std::shared_ptr<const Camera> camera) {
    // No hook set beneath it from now on can reach the node that holds it, which still draws it: so that node counts
    // it as one that may run hooks from now on.
    if (parent())
        markDrawHooks();
    seeThrough(std::move(camera));
}

void Node::seeThrough(std::shared_ptr<const Camera> camera) {
    ownCamera_ = std::move(camera);
    parent_ = nullptr;
    updateCamera(ownCamera_);
}

std::shared_ptr<const Camera> Node::getCamera() const {
    return ownCamera_ || !parent() ? ownCamera_ : parent()->getCamera();
}

void Node::updateCamera(const std::shared_ptr<const Camera>& camera) {
    // A layer's container is the root of a space of its own, whatever the layer is put into.
    const auto& seenThrough = ownCamera_ ? ownCamera_ : camera;
    activeCamera_ = seenThrough;
    viewMatrix_ = seenThrough->viewMatrix;
    modelMatrixChanged_ = true;
    forEachChild([&](Node& child) { child.updateCamera(seenThrough); });
}

void Node::printObjectTree(const std::string& indent) const {
    host::log("{}{}{}{}    {}    {:.14g}x{:.14g}    {:.14g},{:.14g}    {}", indent, visible ? "@" : "",
              active ? "!" : "", identifier, depth(), scale.x.get(), scale.y.get(), x(), y(), fmt::ptr(parent()));
    forEachChild([&](const Node& child) { child.printObjectTree(indent + " "); });
}

} // namespace vosa::scene
