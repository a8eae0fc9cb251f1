#include "app/views/map/native_map.h"

#include "app/dialogs.h"
#include "scene/rectangle.h"
#include "scene/scene.h"

namespace vosa::app {
namespace {

constexpr double kVeilAlpha = 0.8;

} // namespace

NativeMap::NativeMap() : Node("native map"), view_(host::services().newMaps()) {
    add<scene::Rectangle>(screenSize(), kWhite);
    if (view_)
        view_->onRenderFinished = guarded([this] { onRenderFinished(); });
    step = [this] { giveWayToDialogs(); };
}

void NativeMap::setFWBounds() {
    const host::Layout& layout = host::layout();
    const double height = (screenHeight() - kHeaderHeight) / layout.layoutScale.y;
    if (host::isIos()) {
        bounds_ = {0, kHeaderHeight / layout.layoutScale.y, layout.layoutWidth, height};
    } else {
        const double width = screenWidth() / layout.layoutScale.x;
        const Point centre = layout.layoutOffset + Point{layout.layoutWidth / 2, layout.layoutHeight / 2} +
                             Point{0, kHeaderHeight / 2 / layout.layoutScale.y};
        bounds_ = {centre.x - width / 2, centre.y - height / 2, width, height};
    }
    if (view_)
        view_->setBounds(bounds_);
    if (!layoutChanged_)
        layoutChanged_ = scene::Scene::instance().sizeChanged.connect(guarded([this](Size) { setFWBounds(); }));
}

void NativeMap::setLocation(host::LatLng centre) {
    if (view_)
        view_->setLocation(centre);
}

void NativeMap::showView() {
    viewWanted_ = true;
    mapRendered = snapshotWanted_ = false;
    postRenderFunction_ = nullptr;
    updateView();
}

void NativeMap::hideView() {
    viewWanted_ = false;
    updateView();
}

void NativeMap::updateView() {
    if (view_)
        viewWanted_ && !givingWay_ ? view_->show() : view_->hide();
}

void NativeMap::render(Callback<void()> postRenderFunction) {
    if (!view_)
        return;
    if (postRenderFunction)
        postRenderFunction_ = std::move(postRenderFunction);
    snapshotWanted_ = true;
    view_->render();
}

void NativeMap::onRenderFinished() {
    laySnapshot();
    if (!std::exchange(snapshotWanted_, false))
        return;
    mapRendered = true;
    hideView();
    startFrames();
    std::exchange(postRenderFunction_, nullptr)();
}

void NativeMap::laySnapshot() {
    if (snapshot_)
        snapshot_->removeSelf();
    snapshot_ = add<Node>("map snapshot");

    if (const auto bitmap = view_->getRenderBitmap()) {
        const auto region = host::isIos() ? *bitmap : bitmap->copyRegion({0, 0, bounds_.width, bounds_.height});
        if (region) {
            const auto picture = snapshot_->add<scene::Image>(*region);
            picture->position.y = kHeaderHeight / 2;
            picture->scale.x = host::layout().layoutScale.x;
            picture->scale.y = host::layout().layoutScale.y;
        }
    }
    if (givingWay_ || dimsSnapshot()) {
        const auto veil = snapshot_->add<scene::Rectangle>();
        veil->alpha = kVeilAlpha;
        veil->blend = true;
    }
}

void NativeMap::giveWayToDialogs() {
    const bool dialogIsUp = Dialogs::instance().isUp();
    if (!view_ || dialogIsUp == std::exchange(givingWay_, dialogIsUp))
        return;
    if (dialogIsUp && viewWanted_)
        view_->render();
    updateView();
    if (dialogIsUp)
        startFrames();
    else if (viewWanted_)
        stopFrames();
}

void NativeMap::startFrames() const {
    if (host::isIos())
        host::Runtime::instance().repaint.setContinuousRendering(true);
}

void NativeMap::stopFrames() const {
    if (host::isIos() && view_ && !givingWay_)
        host::Runtime::instance().repaint.setContinuousRendering(false);
}

void NativeMap::cleanup() {
    if (!view_)
        return;
    hideView();
    std::exchange(view_, nullptr)->cleanup();
    if (host::isIos()) {
        startFrames();
        host::Runtime::instance().repaint.allowRender = true;
        host::requestRepaint();
    }
}

void NativeMap::unload() {
    cleanup();
    Node::unload();
}

} // namespace vosa::app
