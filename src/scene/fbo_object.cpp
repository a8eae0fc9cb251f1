#include "scene/fbo_object.h"

#include "base/scope_exit.h"
#include "scene/gl/shaders.h"
#include "scene/gl/texture.h"
#include "scene/scene.h"

#include <optional>

namespace vosa::scene {
namespace {

// Lets content act in every frame, even while the texture is not rendered anew.
void walkContent(Node& node, Duration elapsed) {
    node.fbostep(elapsed.count());
    for (std::size_t i = 0; i < node.children().size(); ++i) {
        if (const auto child = node.children()[i]; child->fbodraw)
            walkContent(*child, elapsed);
    }
}

host::Layout layoutInside(Size layer) {
    host::Layout layout = host::layout();
    layout.screenWidth = layout.layoutWidth = layer.width;
    layout.screenHeight = layout.layoutHeight = layer.height;
    layout.layoutOffset = {};
    return layout;
}

// The pixels of a side of the layer, as its texture and viewport have them: none for a side that is no number from 0 to
// the largest texture's side. A fraction is cut off.
std::optional<PixelSize> texelsOf(Size size) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    const auto fits = [largest](double side) { return side >= 0 && side <= largest; };
    if (!fits(size.width) || !fits(size.height))
        return std::nullopt;
    return PixelSize{static_cast<int>(size.width), static_cast<int>(size.height)};
}

} // namespace

FboObject::FboObject(const std::string& identifier, Size size) : FboObject(identifier, size, Unready{}) {
    checkGlError("fbo_object 1");
    createTarget(Announce::yes, "fbo_object 2");
}

FboObject::FboObject(const std::string& identifier, Size size, Unready)
    : Quad(identifier + " (fbo)", size),
      fboCamera_(createProjectionAndView(size, Scene::instance().camera->near, Scene::instance().camera->far)),
      objectContainer_(make<Node>("fbo object container")) {
    Node::insert(objectContainer_, kOnTop);
    objectContainer_->seeThrough(fboCamera_);
    objectContainer_->fbodraw = true;
    preStep = [this] { queueUpdate(); };
}

void FboObject::createTarget(Announce announce, std::string_view checkedAs) {
    const auto texels = texelsOf(size);
    if (auto target = texels
                          ? createFramebufferAndTexture(*texels, Channels::rgba, identifier)
                          : Result<RenderTarget>(failure("{} x {} is no size of a texture", size.width, size.height)))
        target_ = std::make_unique<RenderTarget>(std::move(*target));
    else
        host::logError("create framebuffer object\tfalse\t{}", target.error());
    if (target_ && announce == Announce::yes)
        host::log("create framebuffer object\t{}\t{}", target_->framebuffer.name(), target_->texture->name());
    checkGlError(checkedAs);
}

FboObject::~FboObject() = default;

std::shared_ptr<Texture> FboObject::texture() const {
    return target_ ? target_->texture : nullptr;
}

void FboObject::insert(std::shared_ptr<Node> child, std::size_t index) {
    child->fbodraw = true;
    objectContainer_->link(std::move(child), index);
}

// A frame that nothing asks for is not drawn, so a layer that may not render yet, while something has changed since
// it last did, keeps the frames coming until it may, and has the frame in which it renders drawn.
void FboObject::queueUpdate() {
    const Duration elapsed = host::timestamp() - lastUpdated_;
    walkContent(*objectContainer_, elapsed);
    if (fboUpdatesDisabled)
        return;
    host::RepaintPolicy& repaint = host::Runtime::instance().repaint;
    behind_ |= repaint.requests() != requestsSeen_;
    requestsSeen_ = repaint.requests();
    if (std::exchange(firstUpdate_, false) || elapsed >= updateInterval) {
        Scene::instance().addFboUpdate(*this);
        if (std::exchange(behind_, false))
            repaint.wantFrame();
    } else if (behind_) {
        repaint.keepStepping();
    }
}

void FboObject::updateFbo() {
    // The layer's size may have changed since, to one that no viewport can have.
    if (!target_ || dobypassFbo || (fboUpdatesDisabled && !overrideFboUpdateDisable) || !texelsOf(size))
        return;
    // First, so that the layer's own matrix is made for the space around it.
    update();
    renderContent();
    if (smoothWhenShrunk_)
        target_->texture->renewSmoothing();
    lastUpdated_ = host::timestamp();
    requestsSeen_ = host::Runtime::instance().repaint.requests();
}

void FboObject::smoothWhenShrunk() {
    smoothWhenShrunk_ = true;
}

void FboObject::renderAndFreeze() {
    fboUpdatesDisabled = false;
    updateFbo();
    fboUpdatesDisabled = true;
}

void FboObject::renderContent() {
    checkGlError("fbo_object enable");
    const ScopeExit restoreViewport(setViewportToLayout);
    const ScopedValue inside(host::layout(), layoutInside(size));
    setViewportToLayout();
    checkGlError("fbo_object viewport");
    const ScopedFramebuffer bound(target_->framebuffer.name());
    checkGlError("fbo_object bind framebuffer");

    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // A touch handler may ask for the render, and must not get the layer's own place and alpha into the texture.
    const ScopedValue unlinked(objectContainer_->parent_, Weak<Node>());
    objectContainer_->drawTree();
}

void FboObject::bypassFbo(bool bypass) {
    host::requestRepaint();
    dobypassFbo = bypass;
    if (!bypass) {
        objectContainer_->seeThrough(fboCamera_);
        return;
    }
    // With no camera of its own, the content follows when a layer around this one changes its.
    objectContainer_->ownCamera_ = nullptr;
    objectContainer_->parent_ = this;
    if (objectContainer_->drawHooks_)
        markDrawHooks();
    objectContainer_->updateCamera(activeCamera_);
}

void FboObject::drawTree() {
    if (!visible || !mayDrawItself())
        return;
    preUpdate();
    update();
    postUpdate();
    if (dobypassFbo)
        objectContainer_->drawTree();
    else if (target_)
        renderFboTexture(*target_->texture);
    postDraw();
}

void FboObject::renderFboTexture(const Texture& texture) {
    checkGlError("fbo_object predraw"); // somebody else's, and no reason to give up
    // On Android an error of its own ends the layer.
    const auto failed = [](std::string_view step) { return !checkGlError(step) && !host::isIos(); };
    useProgram(shaders::kTextured);
    if (failed("fbo_object program select")) {
        removeSelf();
        return;
    }
    paintTexture(shaders::kTextured, texture, kWhite, {.flip = Flip::vertical});
    if (failed("fbo_object bind texture"))
        removeSelf();
}

void FboObject::passToContent(void (Node::*event)(Point), const Callback<void(Point)>& relative,
                              const Callback<void(Point)>& absolute, Point point) {
    if (!active)
        return;
    relative(toRelative(point));
    absolute(point);

    // Linked for the event, so that the content finds where it is on the screen. A bypassed layer stays linked.
    const ScopeExit unlink([this] {
        if (objectContainer_->ownCamera_)
            objectContainer_->parent_ = nullptr;
    });
    objectContainer_->parent_ = this;
    (*objectContainer_.*event)(point);
}

void FboObject::press(Point point) {
    passToContent(&Node::press, relativePress, absolutePress, point);
}

void FboObject::drag(Point point) {
    passToContent(&Node::drag, relativeDrag, absoluteDrag, point);
}

void FboObject::release(Point point) {
    passToContent(&Node::release, relativeRelease, absoluteRelease, point);
}

void FboObject::unload() {
    releaseTarget(Farewell::told);
}

void FboObject::releaseTarget(Farewell farewell) {
    onUnload();
    const auto target = std::exchange(target_, nullptr);
    if (!target)
        return;
    target->texture = nullptr;
    if (farewell == Farewell::told)
        objkilled();
    checkGlError("fbo_object texture");
    target->framebuffer = FramebufferHandle();
    checkGlError("fbo_object fbo texture");
}

} // namespace vosa::scene
