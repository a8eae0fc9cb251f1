/*
 * Keeps the stack of root nodes and runs frames over it: a drawn frame moves the animator on,
 * renders queued layers, steps and draws the roots, and carries out queued removals last. While
 * one root gives way to another, otherscene_ holds the second one beside the top of the stack
 * until switchDone clears it. Layer updates and removals wait in lists that share ownership of
 * their nodes, so that they happen at fixed points of the frame. Keys, back, pause and resume go
 * to the top root.
 */
#include "scene/scene.h"

#include "base/rates.h"
#include "base/resource_account.h"
#include "base/scope_exit.h"
#include "scene/fbo_object.h"
#include "scene/gl/gl_resources.h"

#include <atomic>

namespace vosa::scene {
namespace {

constexpr double kNear = 3;
constexpr double kFar = 100;

void stepAndDraw(Node& root) {
    root.stepTree();
    root.drawTree();
}

// A node that a script holds may hold the very tree that holds the script, as a package that keeps a root or its own
// loader does: taking the trees apart ends every such cycle, so that each node goes.
void takeApart(Node& node) {
    const auto children = node.children();
    for (const auto& child : children)
        takeApart(*child);
    node.takeApart();
}

} // namespace

Scene::Scene() : camera(createProjectionAndView(screenSize(), kNear, kFar)), gl_(std::make_unique<GlResources>()) {}

Scene::~Scene() {
    shutDown();
    assert(nodeCount_ == 0 && "a node outlives the scene");
}

void Scene::shutDown() {
    // The fades go first, as their callbacks hold roots by shared pointer and would keep them
    // alive.
    anim_ = Animator();
    touch_.pointerStealer = nullptr;
    for (const auto& root : scenestack_)
        takeApart(*root);
    // While a root is being opened, otherscene_ is also in the stack, so one tree may be taken
    // apart twice. A root that is being closed has already left the stack and is reached here.
    if (otherscene_)
        takeApart(*otherscene_);
    otherscene_ = nullptr;
    scenestack_.clear();
    // A destructor may still queue a node.
    do {
        // Each turn deletes one parked node as the condition ends, then clears what its destructor
        // may have queued: three parked nodes make four turns if nothing more is parked.
        fboupdatelist_.clear();
        objectremovelist_.clear();
    } while (unpark() || !parked_.empty());
}

void Scene::takeApartWhatWasMadeFor(const ResourceAccount& account) {
    // Deleting a node changes madeForAccounts_, so the nodes are gathered first and taken apart
    // afterwards. This list keeps each of them alive until the second loop is over.
    std::vector<std::shared_ptr<Node>> made;
    for (Node* node : madeForAccounts_) {
        if (node->madeFor(account)) {
            if (auto held = node->shared())
                made.push_back(std::move(held));
        }
    }
    for (const auto& node : made)
        node->takeApart();
}

std::unique_ptr<Node> Scene::unpark() {
    if (parked_.empty())
        return nullptr;
    auto node = std::move(parked_.back());
    parked_.pop_back();
    return node;
}

void Scene::push(std::shared_ptr<Node> root) {
    host::requestRepaint();
    scenestack_.push_back(std::move(root));
}

void Scene::fade(Node& root, double alpha, Callback<void()> completed) {
    anim_.animate({to(root.alpha, alpha)}, {.time = switchtime, .ease = outQuad, .onComplete = std::move(completed)});
}

void Scene::openScene(std::shared_ptr<Node> root) {
    host::log("scene:openScene({} [{}]) - children: {}", root->identifier, fmt::ptr(root), root->children().size());
    const auto beneath = current();
    Node& opened = *root; // the stack holds it from here on
    push(std::move(root));
    if (!beneath)
        return;

    // runPasses draws the root beneath first while its alpha is 1, so the new one starts invisible
    // and fades in over it. The old one stays in the stack.
    opened.alpha = 0;
    fade(opened, 1, [this] { switchDone(); });
    beneath->active = false;
    otherscene_ = beneath;
}

void Scene::replaceScene(std::shared_ptr<Node> root) {
    host::log("scene:replaceScene({} [{}]) - children: {}\tstack: \t{}", root->identifier, fmt::ptr(root),
              root->children().size(), scenestack_.size());
    const auto beneath = current();
    Node& opened = *root; // the stack holds it from here on
    push(std::move(root));
    // The size counts the root just pushed: over a single root the new one shows at once and both
    // stay. With more, [a, b] grows to [a, b, c], and the end of the fade leaves [a, c].
    if (scenestack_.size() <= 2)
        return;

    otherscene_ = beneath;
    opened.alpha = 0;
    fade(opened, 1, [this, beneath] {
        std::erase(scenestack_, beneath);
        host::log("replace previous scene: {}", scenestack_.size());
        switchDone();
    });
}

void Scene::closeScene() {
    host::log("closescene");
    const auto closing = current();
    if (!closing)
        return;

    scenestack_.pop_back();
    if (scenestack_.empty()) {
        anim_ = Animator();
        otherscene_ = nullptr;
        gl_->printTextures();
        host::sys().exit();
        return;
    }

    current()->alpha = 1;
    closing->active = false;
    closing->printObjectTree();
    otherscene_ = closing;
    // The closing root has left the stack, so the callback's copy keeps it alive through
    // switchDone, which empties otherscene_. The hooks run in order: scenedefocus for the closed
    // root, then scenefocus for the one now on top.
    fade(*closing, 0, [this, closing] {
        closing->removeSelf();
        host::log("remove previous scene: {}", scenestack_.size());
        switchDone();
        scenefocus(*current());
    });
    host::requestRepaint();
}

void Scene::switchDone() {
    host::log("scene:switchDone()");
    // Emptied before the hook runs, so that a switch begun from the hook is not wiped out.
    if (const auto other = std::exchange(otherscene_, nullptr))
        scenedefocus(*other);
    current()->active = true;
    host::requestRepaint();
    gl_->printTextures();
}

std::uint64_t Scene::nextPeriod() {
    constinit static std::atomic<std::uint64_t> periods = 0;
    return ++periods;
}

void Scene::draw() {
    ++frameNumber_;
    period_ = nextPeriod();
    setViewportToLayout();
    anim_.step();
    updateLayers();

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    {
        const Occlusion::WindowPass pass(occlusion_);
        runPasses();
    }

    carryOutRemovals();
    while (const auto node = unpark())
        node->unload();
}

void Scene::stepUnseen() {
    ++frameNumber_;
    period_ = nextPeriod();
    anim_.step();
    {
        const ScopedValue<std::optional<Timestamp>> passing(passTime_, host::timestamp());
        if (otherscene_ && otherscene_->alpha == 1)
            otherscene_->stepTree();
        if (const auto root = current())
            root->stepTree();
        if (otherscene_ && otherscene_->alpha != 1)
            otherscene_->stepTree();
    }
    // The layers that have queued themselves stay queued, once each, for the next frame that is drawn.
    carryOutRemovals();
    while (const auto node = unpark())
        node->unload();
}

bool Scene::mayDraw(const ResourceAccount& account, double area) {
    std::erase_if(drawn_, [](const Drawn& drawn) { return drawn.account.expired(); });
    auto found =
        std::ranges::find_if(drawn_, [&](const Drawn& drawn) { return drawn.account.lock().get() == &account; });
    // The account must be owned by a shared_ptr: otherwise the weak pointer is expired from the
    // start, and the next call drops the entry together with its count.
    if (found == drawn_.end())
        found = drawn_.insert(drawn_.end(), {.account = account.weak_from_this()});
    // The first call in a new frame starts the area at 0 again but keeps told, so that the error
    // is not logged anew in each frame.
    if (found->frame != frameNumber_)
        *found = {.account = found->account, .frame = frameNumber_, .told = found->told};
    const double most = rates::kMostDrawnScreens * screenWidth() * screenHeight();
    // A refused area is not counted, so a smaller one may still fit: with a bound of 100 and 70
    // used, 40 is refused and a later 30 is accepted.
    if (found->area + area > most) {
        if (!std::exchange(found->told, true))
            host::logError("ERROR: a package's nodes would draw more than {} screens in a frame; the rest are left out",
                           rates::kMostDrawnScreens);
        return false;
    }
    found->area += area;
    return true;
}

void Scene::updateLayers() {
    if (traceFrames)
        host::log("--fbos-----\t{}", fboupdatelist_.size());
    // By index, since a layer being rendered may queue another, which can move the vector's
    // storage.
    for (std::size_t i = 0, count = fboupdatelist_.size(); i < count; ++i)
        fboupdatelist_[i]->updateFbo();
    fboupdatelist_.clear();
}

void Scene::runPasses() {
    const ScopedValue<std::optional<Timestamp>> passing(passTime_, host::timestamp());
    const auto trace = [this](std::string_view line) {
        if (traceFrames)
            host::log("{}", line);
    };

    // The second root's alpha picks its place: at exactly 1 it lies under the root that fades in,
    // and at 0.4, say, it is fading out and lies on top.
    if (otherscene_ && otherscene_->alpha == 1)
        stepAndDraw(*otherscene_);
    if (const auto root = current()) {
        trace("--------step--------");
        root->stepTree();
        trace("--------draw--------");
        root->drawTree();
        trace("----------------");
    }
    if (otherscene_ && otherscene_->alpha != 1)
        stepAndDraw(*otherscene_);
}

void Scene::carryOutRemovals() {
    for (std::size_t i = 0, count = objectremovelist_.size(); i < count; ++i) {
        const auto node = objectremovelist_[i];
        node->unloadtree();
        if (!node->showsNothing())
            host::requestRepaint();
        if (Node* parent = node->parent()) {
            parent->detach(*node);
            node->visible = false;
            node->parent_ = nullptr;
        }
    }
    objectremovelist_.clear();
}

void Scene::keydown(const host::KeyEvent& key) {
    host::requestRepaint();
    if (const auto root = current())
        root->perform(operation::keydown, key);
}

void Scene::back() {
    host::requestRepaint();
    if (const auto root = current())
        root->perform(operation::back);
}

void Scene::pause() {
    host::log("SCREEN PAUSED");
    if (const auto root = current())
        root->perform(operation::pause);
}

void Scene::resume() {
    host::log("SCREEN RESUMED");
    host::requestRepaint();
    if (const auto root = current())
        root->perform(operation::resume);
}

void Scene::screenSizeChanged(Size size) {
    setViewportToLayout();
    sizeChanged.emit(size);
}

void Scene::stealPointers(Node& node) {
    host::log("stealPointers\t{}", node.identifier);
    touch_.pointerStealer = node.shared();
    if (const auto root = current())
        root->perform(operation::resetpress);
}

// Once each: a layer stays queued through frames that are stepped but not drawn.
void Scene::addFboUpdate(FboObject& layer) {
    const bool queued = std::ranges::any_of(fboupdatelist_, [&](const auto& entry) { return entry.get() == &layer; });
    // The entry shares ownership of the node but points at the layer, so no cast back from Node is
    // needed.
    if (auto held = layer.shared(); held && !queued)
        fboupdatelist_.emplace_back(std::move(held), &layer);
}

void Scene::removeObject(Node& node) {
    if (auto held = node.shared())
        objectremovelist_.push_back(std::move(held));
}

} // namespace vosa::scene
