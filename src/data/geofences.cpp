/*
 * Keeps geofences in step between the gateway, the store, the members' histories and this phone's
 * background service. A fetch that brings fences replaces the store first and then asks for the
 * histories and the settings, as settings are attached to stored records. The background service
 * is given only fences that apply to this phone's device. Reply handlers are wrapped in
 * unlessRefused, so a refusal runs neither the handler nor the caller's completion. Listeners are
 * told at the end of storing a history, and only if something differs from the last time.
 */
#include "data/geofences.h"

#include "data/data_manager.h"
#include "data/reply.h"

#include <ranges>

namespace vosa::data {
namespace {

constexpr const char* kFencesPath = "/api/geofences";
constexpr double kDefaultRadius = 400;
constexpr std::size_t kHistoryLength = 3;

std::string fencePath(const Geofence& fence) {
    return fmt::format("{}/{}", kFencesPath, segment(fence.id));
}

std::string devicePath(const Geofence& fence, const Maybe<Id>& device) {
    return fmt::format("{}/devices/{}", fencePath(fence), segment(device));
}

// False for a missing device, and for a fence that has no list of devices.
bool appliesTo(const Geofence& fence, const Maybe<Id>& device) {
    return device && holds(orEmpty(fence.deviceIds), *device);
}

Callback<void(const Reply&)> unlessRefused(Callback<void(const Reply&)> replied) {
    return [replied](const Reply& reply) {
        if (!reply.isRefused())
            replied(reply);
    };
}

// A held setting with an id is matched by that alone. One without, such as updateGeofenceSettings
// adds, is matched by device and transition, so the gateway's record takes its place instead of
// standing beside it.
void storeSetting(Geofence& fence, const Ref<GeofenceSetting>& setting) {
    List<GeofenceSetting>& settings = ensure(fence.settings);
    const auto earlier = std::ranges::find_if(settings, [&setting](const auto& held) {
        return held->id ? held->id == setting->id : held->covers(setting->deviceId, setting->transitionType);
    });
    if (earlier == settings.end())
        settings.push_back(setting);
    else
        *earlier = setting;
}

} // namespace

List<Geofence>& Geofences::stored() const {
    return *manager_.stores.geofences->items;
}

Ref<Geofence> Geofences::getGeofence(const Maybe<Id>& id) const {
    // Searched from the back, where create adds its records.
    return findItem(stored() | std::views::reverse, id);
}

List<Geofence> Geofences::getGeofences() const {
    List<Geofence> copies;
    for (const auto& fence : stored())
        copies.push_back(deepCopy(*fence));
    return copies;
}

List<Geofence> Geofences::getGeofences(const Person& person) const {
    // A device id that is missing or a number narrows nothing, and the person gets copies of all
    // the fences. The filtered list below shares the stored records instead, so a change made
    // through it reaches the store.
    if (!person.deviceId() || person.deviceId()->isNumber())
        return getGeofences();
    List<Geofence> fences = stored();
    std::erase_if(fences, [&person](const auto& fence) { return !appliesTo(*fence, person.deviceId()); });
    return fences;
}

std::vector<host::GeofenceEntry> Geofences::ownEntries(const List<Geofence>& fences) const {
    const auto device = manager_.people.getMyDevice();
    std::vector<host::GeofenceEntry> entries;
    for (const auto& fence : fences) {
        // A fence without an id or a full position is left out, while a missing radius becomes
        // 400.
        if (device && appliesTo(*fence, device->id) && fence->id && fence->latitude && fence->longitude)
            entries.push_back(
                {fence->id->text(), *fence->latitude, *fence->longitude, fence->radius.value_or(kDefaultRadius)});
    }
    return entries;
}

// Like the two that it brings on, it changes only records, and what a listener redraws asks for its frames itself.
Weak<HttpsRequest> Geofences::all(Done done) {
    return manager_.gateway.send({.path = kFencesPath, .frames = HttpsRequest::Frames::leftToResult},
                                 unlessRefused([this, done](const Reply& reply) {
                                     const auto fences = reply.list<Geofence>();
                                     // An empty list leaves the store as it is and still counts as
                                     // an answer, so done runs. After a list with fences, done
                                     // runs only if there is a record of me.
                                     if (!fences.empty())
                                         replaceAll(fences);
                                     if (fences.empty() || manager_.people.getMe())
                                         done();
                                 }));
}

void Geofences::replaceAll(const List<Geofence>& fences) {
    const bool versionChanged = manager_.stores.settings->appVersion != kCurVersion;
    // The ids must be taken before the store is replaced, since syncService compares them with the
    // new fences.
    std::vector<Id> known;
    for (const auto& fence : stored())
        known.push_back(fence->id.value_or(Id()));

    // set stands to the left of || so that it runs even if the flag is already true. The flag then
    // stays up until storeHistory clears it, however many fetches lie between.
    fencesChanged_ = manager_.stores.geofences.set(&GeofencesDocument::items, fences) || fencesChanged_;
    getGeofenceHistory();
    getGeofenceSettings();
    if (manager_.people.getUser(manager_.people.myId())) {
        // Captures copies of the lists, so the callback does not depend on being run before this
        // method returns.
        manager_.backgroundService.whenConnected(
            [=, this](host::BGService& service) { syncService(service, fences, known, versionChanged); });
    }
}

// The first sync of a run, or of a version, registers every fence anew; later ones only bring the differences.
void Geofences::syncService(host::BGService& service, const List<Geofence>& fences, std::vector<Id> known,
                            bool versionChanged) {
    if (versionChanged)
        service.removeGeofences();

    List<Geofence> fresh;
    for (const auto& fence : fences) {
        // Only an explicit false in added asks for a new registration; an unset one does not.
        const bool mayStay = !versionChanged && firstGeofencesSent_ && fence->added != false && fence->id;
        // Takes each fence that stays out of known, so what is left there is to be removed. With
        // 1, 2, 3 known and 2, 3, 4 fetched, 4 is fresh and 1 is left over. When nothing may stay,
        // erase is not reached: every known id is removed below and every fence added again.
        if (!mayStay || std::erase(known, *fence->id) == 0)
            fresh.push_back(fence);
    }
    // The removals must come before the additions, since on a first sync the same id is in both
    // and would otherwise end up unregistered.
    for (const Id& gone : known)
        service.removeGeofence(gone.text());
    if (const auto entries = ownEntries(fresh); !entries.empty())
        service.addGeofences(entries);

    // Noted only once the service has been brought up to date. If it never connects, the next
    // fetch still finds the version changed and starts from nothing.
    if (versionChanged)
        manager_.stores.settings.set(&SettingsDocument::appVersion, kCurVersion);
    firstGeofencesSent_ = true;
}

void Geofences::create(const Geofence& fence, Got<Ref<Geofence>> done) {
    manager_.gateway.send({.method = "POST", .path = kFencesPath, .body = body(fence)},
                          unlessRefused([this, done](const Reply& reply) {
                              const auto created = reply.record<Geofence>();
                              if (created) {
                                  created->added = false;
                                  stored().push_back(created);
                                  // A new fence does not wait for the next sync: it is registered
                                  // here, and the service is then restarted.
                                  manager_.backgroundService.whenConnected([this, created](host::BGService& service) {
                                      service.addGeofences(ownEntries({created}));
                                      manager_.backgroundService.addBgService(BackgroundService::Restart::forced);
                                  });
                              }
                              done(created);
                          }));
}

void Geofences::update(const Geofence& fence, Done done) {
    // Without an id there is no path to send to, so nothing happens and done does not run.
    if (!fence.id)
        return;
    manager_.gateway.send({.method = "PUT", .path = fencePath(fence), .body = body(fence), .subject = fencePath(fence)},
                          unlessRefused([this, done](const Reply& reply) {
                              // Fences in the reply that apply to this phone are registered again,
                              // with the position and radius that the reply gives.
                              if (const auto entries = ownEntries(reply.list<Geofence>()); !entries.empty())
                                  manager_.backgroundService.whenMade(
                                      [entries](host::BGService& service) { service.addGeofences(entries); });
                              if (reply.isUsable())
                                  manager_.stores.geofences.save();
                              done();
                          }));
}

void Geofences::removeDevices(const Geofence& fence, std::vector<Id> devices, Done done) {
    if (!fence.id)
        return;
    for (const Id& device : devices) {
        const std::string path = devicePath(fence, device);
        // addDevices uses the same path as its subject, so if a device is added and then removed,
        // only the removal can be sent again.
        manager_.gateway.send({.method = "DELETE", .path = path, .subject = path}, unlessRefused([done] { done(); }));
    }
    // From here on nothing waits for the replies: this phone's registration and the stored list of
    // devices change at once.
    if (const auto own = manager_.people.getMyDevice(); own && own->id && holds(devices, *own->id))
        manager_.backgroundService.whenMade(
            [id = fence.id->text()](host::BGService& service) { service.removeGeofence(id); });
    // The stored record is looked up because the caller's fence may be a copy from getGeofences.
    if (const auto held = findItem(stored(), fence.id); held && held->deviceIds)
        std::erase_if(*held->deviceIds, [&devices](const Id& id) { return holds(devices, id); });
}

void Geofences::addDevices(const Geofence& fence, const std::vector<Id>& devices, Done done) {
    if (!fence.id)
        return;
    // An empty list sends nothing, and done does not run. Unlike removeDevices, this leaves the
    // stored deviceIds alone.
    for (const Id& device : devices) {
        const std::string path = devicePath(fence, device);
        manager_.gateway.send({.method = "POST", .path = path, .body = body(fence), .subject = path},
                              unlessRefused([done] { done(); }));
    }
}

void Geofences::getGeofenceHistory(Done done) {
    manager_.gateway.send({.path = "/api/geofences/events", .frames = HttpsRequest::Frames::leftToResult},
                          unlessRefused([this, done](const Reply& reply) {
                              if (auto events = reply.list<GeofenceEvent>(); !events.empty())
                                  storeHistory(std::move(events));
                              done();
                          }));
}

void Geofences::storeHistory(List<GeofenceEvent> events) {
    // Clears what an earlier reply left, and gives every member a list, which the code below
    // dereferences without a check.
    for (const auto& person : manager_.people.all())
        person->geohistory.emplace();
    // An event without a time gets a default one, so that the sort can read it.
    for (const auto& event : events)
        ensure(event->transitionTime);
    // Newest first, so the first three events met for a person are the latest: of 10, 12, 11 and
    // 13 o'clock, 13, 12 and 11 are kept. Events of the same time stay in the gateway's order.
    std::ranges::stable_sort(events, std::greater(), [](const auto& event) { return *event->transitionTime; });

    for (const auto& event : events) {
        const auto person = manager_.people.getUser(event->deviceId);
        if (person && person->geohistory->size() < kHistoryLength)
            person->geohistory->push_back(event);
    }
    // Goes over a copy of the list, so that a refresh that changes the people cannot upset the
    // loop.
    for (const auto& person : List<Person>(manager_.people.all())) {
        if (!person->geohistory->empty())
            manager_.people.refresh(person);
    }
    // The listeners draw who is in the family, their histories and the icons of the fences in them. A poll brings the
    // same again and again, and drawing what is drawn already would only cost frames.
    const bool fencesChanged = std::exchange(fencesChanged_, false);
    // noteHistories must stand first, since it also records the new state. Behind a true
    // fencesChanged it would be skipped, and the next identical poll would pass for a change.
    if (noteHistories() || fencesChanged)
        initListener(geofenceHistory);
}

bool Geofences::noteHistories() {
    const List<Person>& people = manager_.people.all();
    bool same = noted_.size() == people.size();
    // Compares the objects, in order: a member whose record was replaced counts as a change even
    // with an equal history. Members are held weakly, so one that is gone locks to null and
    // differs too.
    for (std::size_t i = 0; same && i < people.size(); ++i)
        same = noted_[i].first.lock() == people[i] &&
               sameContents<GeofenceEvent>(noted_[i].second, data::orEmpty(people[i]->geohistory));
    if (same)
        return false;
    noted_.clear();
    for (const auto& person : people)
        noted_.emplace_back(person, person->geohistory.value_or(List<GeofenceEvent>()));
    return true;
}

void Geofences::getGeofenceSettings(Done done) {
    manager_.gateway.send({.path = "/api/geofences/settings", .frames = HttpsRequest::Frames::leftToResult},
                          unlessRefused([this, done](const Reply& reply) {
                              for (const auto& setting : reply.list<GeofenceSetting>()) {
                                  // A setting whose fence is not in the store is dropped.
                                  if (const auto fence = findItem(stored(), setting->geofenceId))
                                      storeSetting(*fence, setting);
                              }
                              done();
                          }));
}

void Geofences::updateGeofenceSettings(const Person& person, const Geofence& fence, const std::string& transitionType,
                                       bool notify, Done done) {
    const auto sent = std::make_shared<GeofenceSetting>();
    sent->notify = notify;
    sent->transitionType = transitionType;
    // The body is made before the device id is set: the request names the device in its path, and
    // only the local record needs it as a field.
    const std::string request = body(*sent);
    sent->deviceId = person.deviceId();
    const std::string path = devicePath(fence, person.deviceId()) + "/settings";

    const auto confirmed = [this, id = fence.id, sent, done] {
        // Looked up again by id, since the store may have been replaced while the request was
        // under way. If the fence is gone, done runs all the same.
        if (const auto held = getGeofence(id)) {
            const auto isSame = [&sent](const GeofenceSetting& s) {
                return s.covers(sent->deviceId, sent->transitionType);
            };
            // ensure creates the list if there is none, which the push_back below relies on.
            if (const auto setting = findFirst(ensure(held->settings), isSame))
                setting->notify = sent->notify;
            else
                held->settings->push_back(sent);
        }
        done();
    };
    // Both transitions go to one path. With the type in the subject, a change for "exit" does not
    // supersede a waiting one for "entry".
    manager_.gateway.send({.method = "POST", .path = path, .body = request, .subject = path + transitionType},
                          unlessRefused(confirmed));
}

} // namespace vosa::data
