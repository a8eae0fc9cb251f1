/*
 * Keeps the markers and circles on the host's map in step with the devices that are switched on,
 * the people and the stored geofences. A filter first drops or moves the pins that stand, then
 * adds what is missing, so a member pin that is out of date is dropped and drawn anew in the same
 * pass. The device list is kept for redrawAll, which draws everything again when the app's width
 * changes. The phone's own fix is shared with the data manager, and the helpers here write to it
 * as well as read it.
 */
#include "app/views/map/pins.h"

#include "app/geofence_types.h"
#include "app/views/map/pin_pictures.h"
#include "data/data_manager.h"
#include "data/member_colors.h"
#include "data/reply.h"
#include "scene/scene.h"

namespace vosa::app {
namespace {

using data::Geofence, data::holds, data::Person;

constexpr const char* kMemberCategory = "user";
constexpr const char* kGeofenceCategory = "geofence";
constexpr const char* kInfoWindowTitle = "Custominfo";

constexpr Point kMemberAnchor{0.4, 1};
constexpr Point kGeofenceAnchor{0.5, 0.75};
constexpr Point kNewGeofenceAnchor{0.5, 1};
constexpr double kFitMargin = 200;

constexpr std::size_t kMostMemberPictures = 64;

constexpr std::uint32_t kCircleFillAlpha = 0x40;
constexpr std::uint32_t kCircleStrokeAlpha = 0x80;
constexpr double kCircleStrokeWidth = 2;

// The alpha goes into the top byte: alpha 0x40 with the hex text ff8000 gives 0x40ff8000. The text
// must start with hex digits, or stoul throws.
std::uint32_t argb(std::uint32_t alpha, Color color) {
    return alpha << 24 | static_cast<std::uint32_t>(std::stoul(rgb2hex(color), nullptr, 16));
}

bool concernsAny(const Geofence& fence, std::span<const Id> devices) {
    return std::ranges::any_of(data::orEmpty(fence.deviceIds), [&](const Id& id) { return holds(devices, id); });
}

// The category goes to the gateway with the rest whenever the geofence is saved.
Geofence pinData(const Geofence& fence) {
    // A deep copy, so that edits to the pin's data do not reach the stored geofence. The values in
    // `extra` are JSON text, hence the inner quotes.
    Geofence copy = *data::deepCopy(fence);
    copy.extra["category"] = R"("geofence")";
    return copy;
}

data::Position& myloc() {
    return *data::manager().positions.myloc;
}

// On iOS a missing latitude means no fix; elsewhere a latitude of 0 means the same.
bool hasOwnFix() {
    return host::isIos() ? myloc().latitude.has_value() : myloc().latitude.value_or(0) != 0;
}

// Writes the fix into the user's record, and gives what their standing pin is judged by.
Sighting storeOwnFix(Person& own) {
    // This changes the member's own record. Off iOS the sighting is then read back from that
    // record, so its time and source are the record's; on iOS it comes from the fix, and the
    // record adds just the network flag.
    data::Position& location = data::ensure(own.location);
    location.latitude = myloc().latitude;
    location.longitude = myloc().longitude;
    if (!host::isIos()) {
        location.confidenceRadius = myloc().radius.value_or(0);
        return Sighting::ofLocation(own.location);
    }
    location.locatingTime = myloc().timestamp;
    Sighting sighting = Sighting::ofFix(myloc());
    sighting.fromNetwork = Sighting::ofLocation(own.location).fromNetwork;
    return sighting;
}

// Where the user's pin is to be drawn. A fix that says too little is replaced by the position in their record.
Sighting completeOwnFix(const Person& own) {
    data::Position& fix = myloc();
    const auto isComplete = [&fix] { return fix.latitude.value_or(0) != 0 && fix.radius.value_or(0) != 0; };
    if (!isComplete()) {
        const Sighting stored = Sighting::ofLocation(own.location);
        // The empty sighting has no position, by which addMissingMembers knows that there is
        // nothing to draw.
        if (!stored.position)
            return {};
        fix.latitude = stored.position->latitude;
        fix.longitude = stored.position->longitude;
        fix.radius = stored.accuracy;
        fix.timestamp = stored.time;
    } else if (!host::isIos()) {
        // A complete fix is stamped with the present time, so its age cannot bring up a warning
        // when the pin is added.
        fix.timestamp = host::timestamp();
    }
    // The stored position may lack a radius too. With latitude 52 and no radius, iOS gets no pin,
    // while elsewhere the pin is drawn without a circle.
    return host::isIos() && !isComplete() ? Sighting() : Sighting::ofFix(fix);
}

std::string infoWindow(const Sighting& sighting) {
    return sighting.infoWindow(translations().map.warning);
}

} // namespace

host::LatLng GeofencePin::position() const {
    const host::LatLng unknown;
    return {data.latitude.value_or(unknown.latitude), data.longitude.value_or(unknown.longitude)};
}

Pins::Pins(const NativeMap& map)
    : map_(map), scaleChanged_(scene::Scene::instance().sizeChanged.connect([this](Size) {
          if (host::layout().layoutWidth != drawnFor_)
              redrawAll();
      })) {}

void Pins::filterMarkers(std::span<const Id> activeDevices) {
    if (!map_.view())
        return;
    // Kept for redrawAll, which is called by a size change and has no list of its own.
    activeDevices_.assign(activeDevices.begin(), activeDevices.end());
    drawnFor_ = host::layout().layoutWidth;
    if (host::isIos())
        data::manager().positions.getMyLocation();

    // updateMembers has to run before addMissingMembers, which skips each device that still has a
    // pin in `members_`.
    dropGeofencesOfNobody(activeDevices);
    updateMembers(activeDevices);
    addMissingGeofences(activeDevices);
    addMissingMembers(activeDevices);
    if (!host::isIos())
        map_.view()->setLatLngBounds(kFitMargin);
}

// The iOS form's markers have no category.
std::string Pins::addMarker(const char* category, host::MarkerOptions options) {
    if (!host::isIos())
        options.category = category;
    // Markers of both kinds are counted. addCircle reads the number before its pin is added, so no
    // other marker may be added between the two.
    ++nextMarker_;
    return map_.view()->addMarker(options);
}

// Every picture of a pin, drawn again for the scale that the app has now.
void Pins::redrawAll() {
    if (!map_.view())
        return;
    drawnFor_ = host::layout().layoutWidth;
    // Geofence pins stay the same objects and get new markers. A bare pin goes through place, as
    // redraw would end its bare state.
    for (const auto& pin : geofences_) {
        if (pin->bare)
            place(*pin, drawEmptyMarker(), kNewGeofenceAnchor);
        else
            redraw(*pin);
    }
    for (const MemberPin& pin : members_) {
        map_.view()->removeMarker(pin.id);
        if (pin.circle)
            map_.view()->removeCircle(*pin.circle);
    }
    // Cleared before the members are added again, since a device found in the list would be
    // skipped.
    members_.clear();
    addMissingMembers(activeDevices_);
}

// Geofences

Ref<GeofencePin> Pins::findGeofence(const std::string& markerId) const {
    return data::findFirst(geofences_, [&](const GeofencePin& pin) { return pin.id == markerId; });
}

void Pins::dropGeofencesOfNobody(std::span<const Id> activeDevices) {
    // Loops over a copy of the list, because remove erases from the original; the copy also keeps
    // each pin alive until the loop ends.
    for (const auto& pin : List<GeofencePin>(geofences_)) {
        // A pin with no device list at all stays, such as one from addNewGeofence, whose geofence
        // has none yet.
        if (!pin->inEditor && pin->data.deviceIds && !concernsAny(pin->data, activeDevices))
            remove(*pin);
    }
}

void Pins::addMissingGeofences(std::span<const Id> activeDevices) {
    for (const auto& fence : data::manager().geofences.getGeofences()) {
        const auto showsIt = [&](const GeofencePin& pin) { return data::same(pin.data.id, fence->id); };
        // The pin joins the list with an empty marker id, so place has no old marker to take off.
        if (concernsAny(*fence, activeDevices) && !data::findFirst(geofences_, showsIt))
            redraw(*geofences_.emplace_back(std::make_shared<GeofencePin>(GeofencePin{.data = pinData(*fence)})));
    }
}

Ref<GeofencePin> Pins::addNewGeofence(host::LatLng position) {
    Geofence fence;
    fence.latitude = position.latitude;
    fence.longitude = position.longitude;
    fence.type = kGeofenceTypes.back();
    fence.extra["status"] = R"("new")";

    const auto pin =
        geofences_.emplace_back(std::make_shared<GeofencePin>(GeofencePin{.data = pinData(fence), .bare = true}));
    place(*pin, drawEmptyMarker(), kNewGeofenceAnchor);
    return pin;
}

void Pins::redraw(GeofencePin& pin) {
    pin.bare = false;
    place(pin, drawGeofenceIcon(pin.data), kGeofenceAnchor);
}

// A marker is replaced, not altered, so a marker id that was read before this call no longer finds
// the pin. Without a view the pin keeps its id.
void Pins::place(GeofencePin& pin, const PinPicture& picture, Point anchor) {
    if (!map_.view())
        return;
    if (!pin.id.empty())
        map_.view()->removeMarker(pin.id);
    pin.id = addMarker(kGeofenceCategory,
                       {.position = pin.position(), .icon = &picture.icon, .size = picture.size, .anchor = anchor});
}

// The pin is found by its address, so it must be the held object and not a copy. The list gives up
// its reference here; a caller that still needs the pin must hold a Ref.
void Pins::remove(const GeofencePin& pin) {
    if (map_.view())
        map_.view()->removeMarker(pin.id);
    std::erase_if(geofences_, [&pin](const auto& held) { return held.get() == &pin; });
}

// If the geofence has gone from the store, its pin goes too.
void Pins::redrawFromStore(GeofencePin& pin) {
    const auto stored = data::manager().geofences.getGeofence(pin.data.id);
    if (!stored)
        return remove(pin);
    pin.data = pinData(*stored);
    redraw(pin);
}

// Compares with the stored id, as the pin's own data has none until the last step. The marker is
// left as it is, since nothing here draws.
void Pins::adopt(GeofencePin& pin, const Geofence& stored) {
    // A poll may have brought the geofence ahead of the reply.
    const auto isTwin = [&](const GeofencePin& other) {
        return &other != &pin && data::same(other.data.id, stored.id);
    };
    if (const auto twin = data::findFirst(geofences_, isTwin))
        remove(*twin);
    pin.data = pinData(stored);
}

// Members

void Pins::updateMembers(std::span<const Id> activeDevices) {
    // Relies on filterMarkers having checked the view. Pins that stay are moved into a new list;
    // the others lose their marker and circle.
    std::vector<MemberPin> staying;
    for (MemberPin& pin : members_) {
        const auto member = data::manager().people.getUser(pin.member);
        // A pin whose person is not in the store stays untouched as long as its device is switched
        // on.
        if (holds(activeDevices, pin.member) && (!member || follow(pin, *member))) {
            staying.push_back(std::move(pin));
            continue;
        }
        map_.view()->removeMarker(pin.id);
        if (pin.circle)
            map_.view()->removeCircle(*pin.circle);
    }
    members_ = std::move(staying);
}

// Moves the pin to where its member is now. False if its warning is out of date, so that it must be drawn anew.
bool Pins::follow(MemberPin& pin, Person& member) {
    const bool byFix = member.device && hasOwnFix();
    const Sighting sighting = byFix ? storeOwnFix(member) : Sighting::ofLocation(member.location);
    // Without a position the pin and its circle stay where they were.
    if (sighting.position) {
        map_.view()->setMarkerLocation(pin.id, *sighting.position);
        if (pin.circle)
            map_.view()->setCircleLocation(*pin.circle, *sighting.position);
    }

    // Off iOS the user's own pin is not judged while the phone has no fix, and stays as it is.
    const bool isJudged = host::isIos() ? sighting.position.has_value() : byFix || !member.device;
    if (!isJudged)
        return true;
    if (sighting.isDoubtful(host::timestamp()) != pin.warningShown)
        return false;
    // Reached when the doubt is unchanged. Without a warning, or with the same time in it, there
    // is nothing to renew.
    if (!pin.warningShown || pin.locatingTime == sighting.time)
        return true;
    // Off iOS the warning's text is handed over when the marker is added, so a new time needs a
    // new pin. On iOS the text is replaced in place.
    if (!host::isIos())
        return false;
    map_.view()->setMarkerCustomData(pin.id, infoWindow(sighting));
    pin.locatingTime = sighting.time;
    return true;
}

void Pins::addMissingMembers(std::span<const Id> activeDevices) {
    for (const Id& device : activeDevices) {
        const auto member = data::manager().people.getUser(device);
        if (!member || std::ranges::find(members_, device, &MemberPin::member) != members_.end())
            continue;

        const Sighting reported = Sighting::ofLocation(member->location);
        // Other members are drawn from their record, where longitude 0 counts as no position. On
        // iOS the user's own pin goes through completeOwnFix even without a fix, as that can fill
        // the gap from the record.
        if (!member->device) {
            if (reported.position && reported.position->longitude != 0)
                addMember(*member, device, reported);
        } else if (host::isIos() || hasOwnFix()) {
            if (const Sighting fix = completeOwnFix(*member); fix.position)
                addMember(*member, device, fix);
        } else if (reported.position) {
            // No face carries the account's id, so every filter draws this pin anew, with the warning then due.
            addMember(*member, member->id.value_or(Id()), reported);
        }
    }
}

// The sighting must have a position. `knownAs` is what later filters look up in the device list.
void Pins::addMember(const Person& member, const Id& knownAs, const Sighting& sighting) {
    MemberPin pin{.member = knownAs, .warningShown = sighting.isDoubtful(host::timestamp())};
    // Taken from the record and not from the sighting, because off iOS follow compares with the
    // record's time.
    if (!host::isIos())
        pin.locatingTime = Sighting::ofLocation(member.location).time.value_or(host::timestamp());
    // No circle for a missing or zero accuracy. It comes before the marker, whose number its id
    // borrows.
    if (sighting.accuracy.value_or(0) != 0)
        pin.circle = addCircle(member, sighting);

    // A reference into the cache, good until the next call of memberPicture, which may empty it.
    const PinPicture& picture = memberPicture(member, pin.warningShown ? Warning::shown : Warning::none);
    pin.id = addMarker(kMemberCategory, {.position = *sighting.position,
                                         .icon = &picture.icon,
                                         .size = picture.size,
                                         .anchor = kMemberAnchor,
                                         .title = pin.warningShown ? kInfoWindowTitle : "",
                                         .snippet = pin.warningShown && !host::isIos() ? infoWindow(sighting) : ""});
    // This needs the marker's id, so it cannot go in with the options.
    if (pin.warningShown && host::isIos())
        map_.view()->setMarkerCustomData(pin.id, infoWindow(sighting));
    members_.push_back(std::move(pin));
}

// A poll draws some pins anew each time, the user's own and those whose warning tells a fix's time, mostly with the
// picture that they had: that is drawn once, as long as the member's colour, name and photo stay as they are.
const PinPicture& Pins::memberPicture(const Person& member, Warning warning) {
    const auto& face = member.bg ? member.bg->face : nullptr;
    // Whatever else drawUserMarker comes to depend on must join this key, or an old picture would
    // be given back.
    std::string key = fmt::format("{} {} {} {} {}", host::layout().layoutWidth, warning == Warning::shown,
                                  member.color ? rgb2hex(*member.color) : "", member.name.value_or(""),
                                  face ? data::body(*face) : "");
    if (const auto drawn = memberPictures_.find(key); drawn != memberPictures_.end())
        return drawn->second;
    // With 64 pictures held, the next new one empties the cache first.
    if (memberPictures_.size() >= kMostMemberPictures)
        memberPictures_.clear();
    return memberPictures_.emplace(std::move(key), drawUserMarker(member, warning)).first->second;
}

// On Android it has the id that its pin is about to get.
std::string Pins::addCircle(const Person& member, const Sighting& sighting) {
    const Color color = member.color.value_or(data::kMemberColors.front());
    host::CircleOptions circle{.centre = *sighting.position,
                               .radius = *sighting.accuracy,
                               .fillcolor = argb(kCircleFillAlpha, color),
                               .strokecolor = argb(kCircleStrokeAlpha, color),
                               .strokewidth = kCircleStrokeWidth};
    // With `nextMarker_` at 7 the circle becomes "user7", and the addMarker that follows raises
    // the count to 8.
    if (!host::isIos())
        circle.id = kMemberCategory + std::to_string(nextMarker_);
    return map_.view()->addCircle(circle);
}

} // namespace vosa::app
