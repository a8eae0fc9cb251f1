#include "app/views/map/map_view_android.h"

#include "app/views/map/map_form.h"
#include "data/data_manager.h"
#include "host/heap_info.h"

namespace vosa::app {
namespace {

constexpr Duration kFirstPoll = 1s;
constexpr Duration kHintLeaveTime = 600ms;

data::Positions& positions() {
    return data::manager().positions;
}

Sighting ownFix() {
    return Sighting::ofFix(*positions().myloc);
}

host::LatLng firstKnown(const Sighting& first, const Sighting& second) {
    return first.isKnown() ? *first.position : second.isKnown() ? *second.position : mapForm().defaultCentre;
}

} // namespace

MapViewAndroid::MapViewAndroid(const Context& context, Ref<data::Person> person)
    : MapView(context, std::move(person)), refreshTimer_(add<Node>("refresh timer")) {
    host::logHeapFigures();
    if (map_->view() && !ownFix().isKnown())
        map_->view()->setMyLocationEnabled(true);
    map_->dimsSnapshot = [] { return true; };
    editor_->report = [view = analyticsView()](std::string_view label) {
        analytics().sendEvent("Clicks", view, label);
    };

    step = [this] {
        if (keepsDrawing())
            host::requestRepaint();
        else
            wakeForTimers();
    };
    postActivate = [this] { activated(); };
    backPressed = [this] {
        map_->render();
        return false;
    };

    if (addGate(analyticsView()))
        return;
    pollAfter(kFirstPoll);
    buildHint();
}

void MapViewAndroid::buildHint() {
    addHint(guarded([this] { showMap(); }));
    hint_->slidingAway = guarded([this] {
        if (map_->mapRendered)
            anim.after(kHintLeaveTime, [this] { showMap(); });
    });
    hint_->slidingDown = guarded([this](widgets::Hint::Cause cause) {
        if (cause == widgets::Hint::Cause::questionMark)
            map_->render();
    });
}

void MapViewAndroid::placeCamera() {
    data::People& people = data::manager().people;
    if (!person_ || people.isMe(*person_)) {
        const auto own = people.getMe();
        map_->setLocation(firstKnown(ownFix(), Sighting::ofLocation(own ? own->location : nullptr)));
    } else if (const auto member = otherMember()) {
        map_->setLocation(firstKnown(Sighting::ofLocation(member->location), ownFix()));
    }
}

void MapViewAndroid::onMapReady() {
    MapView::onMapReady();
    if (!hintsAreOn())
        showMap();
}

void MapViewAndroid::activated() {
    analytics().sendAppView(analyticsView());
    if (!std::exchange(activationFinished_, true) && !hintsAreOn())
        showMap();
}

void MapViewAndroid::showMap() {
    if (isAreaFree())
        map_->showView();
}

void MapViewAndroid::enteredPage() {
    hasEntered_ = true;
    const bool sprangBack = std::exchange(hasLeft_, false);
    if (sprangBack) {
        activate();
        showMap();
    }
    if (!alert_ && (sprangBack || !hintsAreOn()))
        getFreshInfo();
    if (ownFix().isKnown())
        positions().sendLocation(positions().getLatitude(), positions().getLongitude(), positions().getAccuracy());
}

void MapViewAndroid::leftPage() {
    hasLeft_ = true;
    hasEntered_ = false;
    map_->render();
    refreshTimer_->anim.stop();
    deactivate();
    activationFinished_ = false;
}

// A page that is closed before it has come to rest is never left, and the host's view would stay over the main screen.
void MapViewAndroid::bypassEnded() {
    if (!hasEntered_ && !hasLeft_)
        leftPage();
}

void MapViewAndroid::pause() {
    host::requestRepaint();
    context_.host().close();
}

bool MapViewAndroid::keepsDrawing() const {
    return !map_->view() || map_->view()->changesByItself();
}

void MapViewAndroid::pollAfter(Duration delay) {
    refreshTimer_->anim.stop();
    refreshTimer_->anim.after(delay, guarded([this] { getFreshInfo(); }));
}

// Where the scene rests over the map, the screen's timers (the poll, the editor's wait for a new pin to show) would
// wait for a frame that nothing asks for, so a timer of the host's wakes the scene when the first of them is due: its
// event brings a stepped frame, in which that timer is done, and which is drawn only if the timer asks.
void MapViewAndroid::wakeForTimers() {
    const auto due = nextTimer();
    if (due == wakeAt_)
        return;
    wakeAt_ = due;
    wake_ = due ? data::DataManager::getTimer(std::max(std::chrono::ceil<Milliseconds>(*due - host::timestamp()), 0ms),
                                              host::Timer::Repeat::once)
                : nullptr;
    if (!wake_)
        return;
    wake_->frame = host::FrameWanted::stepped;
    wake_->onTimerEvent = guarded([this] { wakeAt_.reset(); });
}

void MapViewAndroid::getFreshInfo() {
    const auto awaited = std::make_shared<Replies>();
    positions().getLocations(guarded([this, awaited] { replied(*awaited, &Replies::positions); }));
    data::manager().geofences.all(guarded([this, awaited] { replied(*awaited, &Replies::geofences); }));
    positions().getMyLocation();
    pollAfter(data::Positions::kMapRefresh);
}

} // namespace vosa::app
