#include "app/views/map/map_view_ios.h"

#include "app/hints.h"
#include "app/views/map/map_form.h"
#include "data/data_manager.h"

namespace vosa::app {
namespace {

constexpr Milliseconds kPollerPeriod = 3s;
constexpr Duration kMapReturnDelay = 800ms;
constexpr double kLeastShownAlpha = 0.9;
constexpr double kDefaultZoom = 12;

data::Positions& positions() {
    return data::manager().positions;
}

double zoomFor(Maybe<double> accuracy) {
    if (!accuracy)
        return kDefaultZoom;
    return *accuracy > 400 ? 11 : *accuracy > 100 ? 12 : 13;
}

void checkForLocationService() {
    const auto& texts = translations().map.gpsError;
    if (host::BGService* service = data::manager().backgroundService.bgservice())
        service->checkForLocationService({texts.title, texts.content, texts.yes, texts.no, texts.ok});
}

void stop(std::unique_ptr<host::Timer>& timer) {
    if (timer)
        std::exchange(timer, nullptr)->stop();
}

} // namespace

MapViewIos::MapViewIos(const Context& context, Ref<data::Person> person) : MapView(context, std::move(person)) {
    checkForLocationService();
    positions().getMyLocation();
    if (map_->view() && !positions().myloc->latitude)
        map_->view()->setMyLocationEnabled(true);
    map_->setLocation(mapForm().defaultCentre);
    map_->dimsSnapshot = guarded([this] { return editor_->isEditing(); });
    followTouches();

    postActivate = [this] {
        if (!std::exchange(activationFinished_, true) && !alert_)
            map_->mapRendered = false;
    };
    postDeactivate = [this] { map_->cleanup(); };
    postPause = [this] { paused(); };
    backPressed = [this] {
        map_->hideView();
        map_->startFrames();
        return false;
    };
    locationChanged_ = positions().locationChanged.connect([this] {
        map_->startFrames();
        host::requestRepaint();
        getFreshInfo();
        rest();
    });

    if (addGate({}))
        return;
    infoTimer_ = data::DataManager::getTimer(std::chrono::round<Milliseconds>(data::Positions::kMapRefresh),
                                             host::Timer::Repeat::looped);
    infoTimer_->onTimerEvent = guarded([this] { refreshTick(); });
    getFreshInfo();
    buildHint();
}

void MapViewIos::followTouches() {
    header_->focus = guarded([this] {
        host::requestRepaint();
        map_->startFrames();
    });
    header_->click = guarded([this] { rest(); });
    maptouch_->dragged = guarded([this] {
        geofencePoller_.stepRequest();
        locationsPoller_.stepRequest();
    });
    maptouch_->tapped = guarded([this] {
        map_->mapRendered = false;
        editor_->mapTapped();
    });
}

void MapViewIos::buildHint() {
    const StoredHints& hints = StoredHints::instance();
    const bool hintShown = hints.showHints() && !hints.isHintSeen(translations().hints.mapview);
    addHint(guarded([this, hintShown] {
        if (hintShown)
            showMapAndRest();
    }));
    hint_->slidingAway = guarded([this] {
        if (map_->mapRendered)
            anim.after(kMapReturnDelay, [this] { showMapAndRest(); });
    });
    hint_->slidingDown = guarded([this](widgets::Hint::Cause cause) {
        if (cause != widgets::Hint::Cause::questionMark)
            return;
        map_->render();
        map_->hideView();
        map_->mapRendered = true;
        map_->startFrames();
    });
}

// The camera

void MapViewIos::onMapReady() {
    if (alert_ && !person_->device)
        return;
    MapView::onMapReady();
    if (isAreaFree())
        map_->showView();
}

void MapViewIos::placeCamera() {
    map_->view()->setZoom(kDefaultZoom);
    const auto own = data::manager().people.getMe();
    Sighting target = Sighting::ofFix(*positions().myloc);

    if (person_ && !person_->device && !(own && data::same(person_->id, own->id))) {
        const auto member = otherMember();
        if (!member)
            return;
        if (const Sighting seen = Sighting::ofLocation(member->location); seen.isKnown()) {
            target = seen;
            startPos_ = seen.position;
        }
    }
    if (target.position)
        map_->view()->setZoom(zoomFor(target.accuracy));
    map_->setLocation(target.isKnown() ? *target.position : mapForm().defaultCentre);
}

// The stored position may have been old, so the first fresh one gets the camera too.
void MapViewIos::followFirstMove() {
    const auto start = std::exchange(startPos_, std::nullopt);
    if (const auto member = start ? otherMember() : nullptr) {
        if (const auto position = Sighting::ofLocation(member->location).position; position && position != start)
            map_->setLocation(*position);
    }
}

// Showing and leaving

void MapViewIos::rest() {
    if (onPage_ && active && isAreaFree())
        map_->stopFrames();
}

void MapViewIos::showMapAndRest() {
    if (!isAreaFree())
        return;
    map_->showView();
    map_->stopFrames();
}

void MapViewIos::enteredPage() {
    onPage_ = true;
    if (map_->mapRendered || !isAreaFree())
        return;
    anim.after(kMapReturnDelay, [this] {
        if (!map_->view() || !isAreaFree())
            return;
        host::Runtime::instance().repaint.allowRender = false;
        showMapAndRest();
    });
}

void MapViewIos::leftPage() {
    hasLeft_ = true;
    onPage_ = activationFinished_ = false;
    stopTimers();
    anim.stop();
    deactivate();
}

void MapViewIos::bypassEnded() {
    anim.stop();
    map_->startFrames();
    host::requestRepaint();
}

void MapViewIos::paused() {
    map_->cleanup();
    context_.host().close();
    stopTimers();
    locationChanged_.disconnect();
    removeSelf();
}

void MapViewIos::unload() {
    stopTimers();
    locationChanged_.disconnect();
    MapView::unload();
}

// Polling

void MapViewIos::stopTimers() {
    stop(infoTimer_);
    stop(geofencePoller_.timer);
    stop(locationsPoller_.timer);
}

void MapViewIos::refreshTick() {
    if (!visible || absolutealpha() < kLeastShownAlpha)
        stop(infoTimer_);
    else
        getFreshInfo();
}

void MapViewIos::getFreshInfo() {
    positions().sendMyLocation();

    const auto awaited = std::make_shared<Replies>();
    watch(geofencePoller_,
          data::manager().geofences.all(guarded([this, awaited] { replied(*awaited, &Replies::geofences); })));
    watch(locationsPoller_, positions().getLocations(guarded([this, awaited] {
        positions().getMyLocation();
        if (awaited->geofences)
            followFirstMove();
        replied(*awaited, &Replies::positions);
    })));
}

void MapViewIos::watch(Poller& poller, Weak<data::HttpsRequest> request) {
    poller.request = std::move(request);
    if (poller.timer || hasLeft_)
        return;
    poller.timer = data::DataManager::getTimer(kPollerPeriod, host::Timer::Repeat::looped);
    poller.timer->onTimerEvent = guarded([this, &poller] {
        if (!visible)
            return stop(poller.timer);
        poller.stepRequest();
        map_->giveWayToDialogs();
    });
}

void MapViewIos::Poller::stepRequest() const {
    if (const auto held = request ? request->shared() : nullptr)
        held->step(0);
}

} // namespace vosa::app
