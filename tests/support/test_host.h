#pragma once

#include "host/runtime.h"
#include "support/fake_bgservice.h"
#include "support/fake_device.h"
#include "support/fake_views.h"
#include "support/made.h"
#include "support/temp_folder.h"
#include "support/test_log.h"
#include "support/test_surface.h"
#include "support/test_sys.h"

#include <condition_variable>

namespace vosa::desktop {
struct Platform;
}

namespace vosa {
void PrintTo(const Rect& rect, std::ostream* stream);
void PrintTo(const PixelSize& size, std::ostream* stream);
} // namespace vosa

namespace vosa::host {
void PrintTo(const Rgba& color, std::ostream* stream);
}

namespace vosa::test {

struct HostOptions {
    host::OsName os = host::OsName::android;
    host::Deployment deployment;
    PixelSize screen{480, 854};
    std::string deviceModel = "Test phone";
    std::string osVersion = "28";
    Timestamp start = fromEpochMs(1'715'767'200'000); // Wednesday 15 May 2024, 10:00 UTC
    std::filesystem::path resources;                  // in place of the build's
    std::filesystem::path caBundle;                   // in place of the system's
    Display display = Display::offscreen;             // of a Driver
};

// A whole host for one test: real assets, pictures and fonts, an empty documents folder, and fakes of all the rest.
// A test that needs no scene puts a Runtime on top of it:
//
//     TestHost host;
//     host::Runtime runtime{host.handOver};
class TestHost {
public:
    // How long a test waits for a worker before it gives up. This is real time, which no test checks: a loaded machine
    // may keep a worker waiting for long, and a worker that hangs is ended with its test by ctest's own limit.
    static constexpr auto kPatience = std::chrono::hours(1);

    explicit TestHost(const HostOptions& options = {});
    ~TestHost();

    // Moves the clock, and posts the events of the host's timers that have come due.
    void advanceClock(Milliseconds time);

    // Blocks until something has been posted to `events` since the last wait. False when the patience has run out.
    bool awaitEvent();

    // Runs events as they come until the condition holds, and fails the test if it never does.
    bool runEventsUntil(const std::function<bool()>& done);

    desktop::Platform& platform() { return *platform_; }

    TestLog log;
    TestSys sys;
    TempFolder documents;
    host::EventQueue events;

    FakeTouch touch;
    FakeKeyboard keyboard;
    FakeAnalytics analytics;
    FakeCredentials credentials;
    FakeHeapInfo heapInfo;
    FakeIntents intents;
    FakeIPhone iPhone;
    FakePush push{events};
    FakeSensors sensors;

    BackgroundState background;
    std::optional<host::Location> fix;
    std::optional<host::Bitmap> photoToRestore;
    std::vector<Milliseconds> vibrations;

    Made<FakeAuthenticator> authenticators;
    Made<FakeBGService> bgServices;
    Made<FakeCamera> cameras;
    Made<FakeContacts> contacts;
    Made<FakeLocationManager> locationManagers;
    Made<FakeMaps> maps;
    bool mapsChangeByThemselves = true; // as on a phone; the desktop's map asks for the frames that it needs
    Made<FakePhotos> photos;
    Made<FakeTimer> timers;
    Made<FakeVibra> vibras;

private:
    std::unique_ptr<desktop::Platform> platform_;
    std::mutex mutex_;
    std::condition_variable arrival_;
    bool arrived_ = false;

public:
    host::HandOver handOver;
};

} // namespace vosa::test
