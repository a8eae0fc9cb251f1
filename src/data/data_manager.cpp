#include "data/data_manager.h"

#include "host/analytics.h"

#include <nlohmann/json.hpp>

namespace vosa::data {
namespace {

constexpr Duration kPollInterval = 60s;
constexpr Duration kSaveRetry = 10s;

std::string trackerId() {
    const std::string& configured = host::services().deployment.trackerId;
    if (!configured.empty())
        return configured;
    return host::inDevelopment() ? "vosa-development" : host::inLive() ? "vosa-live" : "vosa-staging";
}

} // namespace

DataManager::DataManager() {
    host::analytics().createTracker(trackerId());
    node_->postPause = [this] { pause(); };
    node_->postResume = [this] { resume(); };
    roomRanOut_ = stores.room.ranOut.connect([this] { saveOnceThereIsRoom(); });
    if (stores.room.full)
        saveOnceThereIsRoom();
    backgroundService.getPublicSettings();
}

// What the disk had no room for stays in memory, and is tried again now and then until all of it is saved.
void DataManager::saveOnceThereIsRoom() {
    after(kSaveRetry, [this] {
        stores.saveUnsaved();
        if (stores.room.full)
            saveOnceThereIsRoom();
    });
}

void DataManager::startPoll(Poll first) {
    node_->anim.stop();
    if (!push.pushTokenSent && (session.isAuthenticated() || first == Poll::now))
        push.sendNewToken();
    if (first == Poll::now)
        sync();
    node_->anim.after(kPollInterval, [this] {
        sync();
        startPoll();
    });
}

// The sync mostly brings what is held already, so it asks for a frame only where it has changed something.
void DataManager::sync() {
    session.me({}, {}, HttpsRequest::Frames::leftToResult);
    deviceSync.getDevices({}, HttpsRequest::Frames::leftToResult);
}

void DataManager::after(Duration delay, Done done) {
    const auto timer = node_->add<scene::Node>("timer");
    timer->anim.after(delay, [&self = *timer, done = std::move(done)] {
        self.removeSelf();
        done();
    });
}

std::unique_ptr<host::Timer> DataManager::getTimer(Milliseconds period, host::Timer::Repeat repeat) {
    auto timer = host::services().newTimer();
    timer->start(period, repeat);
    return timer;
}

void DataManager::pause() {
    onScreen = false;
    backgroundService.addBgService(BackgroundService::Restart::forced);
}

void DataManager::resume() {
    onScreen = true;
    if (host::isIos())
        backgroundService.addBgService(BackgroundService::Restart::forced);
    push.initAlertQueue();
    push.getPushData();
    resumed.emit();
}

RepaintIfRecordsChange::RepaintIfRecordsChange(const DataManager& manager, HttpsRequest::Frames frames)
    : manager_(manager) {
    if (frames == HttpsRequest::Frames::leftToResult)
        before_ = recordsOf(manager);
}

RepaintIfRecordsChange::~RepaintIfRecordsChange() {
    if (before_ && *before_ != recordsOf(manager_))
        host::requestRepaint();
}

std::string RepaintIfRecordsChange::recordsOf(const DataManager& manager) {
    Json users = toJson(*manager.stores.users.operator->());
    if (Json* items = users.contains("items") ? &users["items"] : nullptr; items && items->is_array()) {
        for (Json& member : *items) {
            if (member.is_object())
                member.erase("timestamp");
        }
    }
    return jsonText(users) + jsonText(toJson(*manager.stores.homes.operator->()));
}

void initListener(const Signal<>& event) {
    event.emit();
    if (!event.empty())
        host::requestRepaint();
}

} // namespace vosa::data
