#pragma once

#include "base/instance.h"
#include "data/background_service.h"
#include "data/device_sync.h"
#include "data/devices.h"
#include "data/doings.h"
#include "data/gateway.h"
#include "data/geofences.h"
#include "data/home_wifi.h"
#include "data/homes.h"
#include "data/main_screen.h"
#include "data/people.h"
#include "data/permissions.h"
#include "data/positions.h"
#include "data/products.h"
#include "data/push.h"
#include "data/session.h"
#include "data/stores.h"
#include "data/tv.h"
#include "data/usage.h"
#include "host/timer.h"

namespace vosa::data {

// The version of the stored data. When it changes, colours are migrated and the geofences are registered anew.
inline constexpr const char* kCurVersion = "85.0";

// All of the app's data, and all that it asks of the gateway, by topic. It draws nothing. Its timers run, and its
// replies arrive, only while its node is in the scene and frames are drawn.
class DataManager : public Instance<DataManager> {
    // First, since the topics hang their own nodes under it.
    std::shared_ptr<scene::Node> node_ = scene::make<scene::Node>("Data manager");

public:
    DataManager();

    const std::shared_ptr<scene::Node>& node() const { return node_; }

    // Starts the count to the next sync anew. From then on there is one every minute.
    enum class Poll { later, now };
    void startPoll(Poll first = Poll::later);

    // A timer that no poll cancels.
    void after(Duration delay, Done done);

    // A started timer of the host, for the iOS map, under which no frames are drawn.
    static std::unique_ptr<host::Timer> getTimer(Milliseconds period, host::Timer::Repeat repeat);

    MainScreen& mainScreen() { return magazine ? *magazine : noMainScreen_; }
    Duration sinceStart() const { return host::timestamp() - datamanagerStarted; }

    Timestamp datamanagerStarted = host::timestamp(); // a refresh after a long pause is a start too
    bool onScreen = true;
    Weak<MainScreen> magazine;

    Signal<> contentOutdated; // the family is another one: whatever shows it must be built anew
    Signal<> hintRemoved;     // `showHints` has changed
    Signal<> resumed;

    Stores stores;
    Session session{*this};
    Gateway gateway{*this, *node_};
    People people{*this};
    Homes homes{*this};
    Devices devices{*this};
    Products products{*this};
    Permissions permissions{*this};
    Doings doings{*this};
    Tv tv{*this};
    HomeWifi wifi{*this};
    Usage usage{*this};
    Positions positions{*this};
    Geofences geofences{*this};
    BackgroundService backgroundService{*this};
    Push push{*this};
    DeviceSync deviceSync{*this};

private:
    void sync();
    void saveOnceThereIsRoom();
    void pause();
    void resume();

    MainScreen noMainScreen_;
    Connection roomRanOut_;
};

inline DataManager& manager() {
    return DataManager::instance();
}

// For an operation that leaves its frames to its result (`HttpsRequest::Frames::leftToResult`): asks for a frame at
// the end of its completion when the members or the homes, as the stores would write them, have changed in it. The
// time of a member's last merge, which every reply sets, is left out: no screen shows it.
class RepaintIfRecordsChange {
public:
    RepaintIfRecordsChange(const DataManager& manager, HttpsRequest::Frames frames);
    RepaintIfRecordsChange(const RepaintIfRecordsChange&) = delete;
    ~RepaintIfRecordsChange();

    static std::string recordsOf(const DataManager& manager);

private:
    const DataManager& manager_;
    Maybe<std::string> before_; // none when the request asks for its frames itself
};

// Tells the listeners and, if there are any, asks for a frame, which the timer or the reply behind the event has not.
void initListener(const Signal<>& event);

} // namespace vosa::data
