#include "content/ads/ad_player.h"

#include "content/packages/zip_object.h"
#include "scene/image.h"
#include "scene/scene.h"
#include "widgets/controls/button.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace vosa::content {
namespace {

constexpr double kButtonScale = 0.42;

bool isAtRest(const scene::Node& node) {
    return node.absolutescalex() == 1 && node.absolutescaley() == 1 && node.absolutex() == 0;
}

} // namespace

AdPlayer::AdPlayer(AdItem json, Callback<void()> closead)
    : FboObject("ad " + json.name), json(std::move(json)), heatmapstart(host::timestamp()),
      closead_(std::move(closead)) {
    identifier = "ad " + this->json.name;
    ad_ = add<Node>("ad place");
    splash_ = add<scene::Image>(host::documents(this->json.splashFile()));
    renderAndFreeze();

    // Not in the texture, which shows the splash alone.
    backbutton_ = add<widgets::Button>("CloseButton.png");
    backbutton_->setScale(kButtonScale);
    backbutton_->moveTo(scene::screenLeft() + backbutton_->width() / 2, scene::screenTop() + backbutton_->height() / 2);
    backbutton_->active = false;
    backbutton_->alpha = 0;
    backbutton_->click = [this] { closeAd(); };

    postActivate = [this] { start(); };
    postDeactivate = [this] { stopAd(); };
    step = [this] {
        followBypass();
        sample(Sampling::inTime);
    };
    relativePress = [this](Point point) { pressed(point); };
    relativeDrag = [this](Point point) { dragged(point); };
    relativeRelease = [this](Point point) { released(point); };
}

void AdPlayer::start() {
    fboUpdatesDisabled = false;
    anim.stop();
    // Activating the page activates the button too, which must wait for its time.
    backbutton_->active = false;
    anim.after(kStartDelay, [this] { runAd(); });
}

void AdPlayer::runAd() {
    emptyAdPlace();
    splash_->anim.stop();
    splash_->alpha = 1;
    backbutton_->anim.stop();
    backbutton_->active = false;
    backbutton_->alpha = 0;

    heatmapstart = host::timestamp();
    ad_->active = true;
    ad_->add<ZipObject>(host::documents(json.packageFile()));
    fadeSplash(0);

    backbutton_->anim.after(kButtonDelay, [this] {
        backbutton_->anim.animate(
            {to(backbutton_->alpha, 1)},
            {.time = kButtonFade, .ease = scene::inOutQuad, .onComplete = [this] { backbutton_->active = true; }});
    });
}

void AdPlayer::closeAd() {
    hideAd([this] { closead_(); });
}

void AdPlayer::stopAd() {
    hideAd([this] { fboUpdatesDisabled = true; });
}

void AdPlayer::hideAd(Callback<void()> hidden) {
    anim.stop();
    backbutton_->anim.stop();
    backbutton_->active = false;
    ad_->active = false;
    fadeSplash(1, [this, hidden] {
        emptyAdPlace();
        backbutton_->active = false;
        backbutton_->alpha = 0;
        hidden();
    });
}

void AdPlayer::fadeSplash(double alpha, Callback<void()> completed) {
    splash_->anim.stop();
    splash_->anim.animate({to(splash_->alpha, alpha)},
                          {.time = kSplashFade, .ease = scene::inOutQuad, .onComplete = std::move(completed)});
}

// The package's node goes, and its script state with it.
void AdPlayer::emptyAdPlace() {
    ad_->detachChildren();
}

// Filling the screen unmoved, the layer's camera is the screen's, so the content can be drawn as it is.
void AdPlayer::followBypass() {
    if (!dobypassFbo && isAtRest(*this)) {
        dobypassFbo = true;
        host::log("do bypass");
    } else if (dobypassFbo && !isAtRest(*this)) {
        dobypassFbo = false;
        host::log("stop bypass");
        updateFbo();
    }
}

// At most one drag position every 100 ms goes into the trail, which keeps the last place for the release.
void AdPlayer::sample(Sampling when) {
    if (!pointercaptured || !currentpointerdrag || pointerjson.size() > kLongestTrail - 2)
        return;
    if (when == Sampling::inTime && host::timestamp() - *pointercaptured < kSampleTime)
        return;
    pointerjson.push_back(trailPoint(*std::exchange(currentpointerdrag, std::nullopt)));
    pointercaptured = host::timestamp();
}

void AdPlayer::pressed(Point point) {
    pointerjson.clear();
    currentpointerdrag.reset();
    if (ad_->children().empty())
        return;
    scene::Scene::instance().stealPointers(*this);
    pointerjson.push_back(trailPoint(point));
    pointercaptured = host::timestamp();
}

// Also where the trail last got to, as with the drag that comes with every press: the trail tells how long the finger
// stayed there.
void AdPlayer::dragged(Point point) {
    currentpointerdrag = point;
}

void AdPlayer::released(Point point) { // NOLINT(bugprone-virtual-near-miss)
    if (!pointercaptured)
        return;
    sample(Sampling::now);
    pointerjson.push_back(trailPoint(point));
    pointercaptured.reset();
    currentpointerdrag.reset();
    const std::string text = nlohmann::json(pointerjson).dump();
    host::log("heatmap\t{}\t{}\t{}", pointerjson.size(), text.size(), identifier);
    host::log("{}", text);
}

AdPlayer::TrailPoint AdPlayer::trailPoint(Point point) const {
    return {static_cast<std::int64_t>(std::floor(point.x)), static_cast<std::int64_t>(std::floor(point.y)),
            (host::timestamp() - heatmapstart).count()};
}

} // namespace vosa::content
