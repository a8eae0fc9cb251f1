#include "app/views/map/map_view.h"

#include "app/hints.h"
#include "app/views/common/rights_gate.h"
#include "app/views/map/map_view_android.h"
#include "app/views/map/map_view_ios.h"
#include "data/data_manager.h"

namespace vosa::app {
namespace {

constexpr double kHintSize = 20;

} // namespace

MapView::MapView(const Context& context, Ref<data::Person> person)
    : Screen("mapView", context), person_(std::move(person)), map_(add<NativeMap>()), pins_(*map_),
      header_(add<MapHeader>(person_)), editor_(add<GeofenceEditor>(*map_, pins_, *header_)),
      maptouch_(add<TapZone>()) {
    if (host::Maps* view = map_->view()) {
        view->onMapReady = guarded([this] { onMapReady(); });
        view->onLongClick = guarded([this](host::LatLng position) {
            if (!hasLeft_)
                editor_->createAt(position);
        });
        view->onMarkerClicked = guarded([this](const std::string& id) {
            if (!hasLeft_)
                editor_->editMarker(id);
        });
    }
    header_->users->switching = guarded([this] { map_->startFrames(); });
    header_->users->switched = guarded([this] {
        if (!editor_->isEditing())
            filterMarkers();
        if (!hint_ || !hint_->isShown())
            map_->stopFrames();
    });
    maptouch_->tapped = guarded([this] { editor_->mapTapped(); });
    deactivate();
}

void MapView::onMapReady() {
    map_->setFWBounds();
    placeCamera();
    filterMarkers();
    if (alert_)
        alert_->activate();
}

bool MapView::addGate(std::string analyticsView) {
    if (!person_ || person_->level() != data::Level::read)
        return false;
    alert_ = add<RightsGate>(context_.about({.person = person_}), std::move(analyticsView));
    alert_->deactivate();
    return true;
}

void MapView::addHint(Callback<void()> outOfTheWay) {
    hint_ = add(makeHint(translations().hints.mapview, kHintSize, std::move(outOfTheWay)));
}

void MapView::filterMarkers() {
    pins_.filterMarkers(header_->users->getActiveDevices());
}

void MapView::replied(Replies& poll, bool Replies::*reply) {
    poll.*reply = true;
    if (poll.positions && poll.geofences)
        filterMarkers();
}

bool MapView::isAreaFree() const {
    return !hasLeft_ && !alert_ && !editor_->isEditing() && !(hint_ && hint_->isShown());
}

Ref<data::Person> MapView::otherMember() const {
    return person_ ? data::findItem(data::manager().people.getFamily(), person_->id) : nullptr;
}

std::shared_ptr<Screen> makeMapView(const Context& context) {
    data::People& people = data::manager().people;
    Ref<data::Person> person;
    if (context.data.person) {
        person = people.getUser(*context.data.person);
        if (!person && !host::isIos())
            person = people.getMe();
        data::ensure(person);
    }
    if (host::isIos())
        return make<MapViewIos>(context, person);
    return make<MapViewAndroid>(context, person);
}

} // namespace vosa::app
