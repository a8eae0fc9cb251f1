/*
 * Drives repaint timing, queued events and services through a test host, moving its clock and
 * running its event queue by hand. A posted event is not heard until the queue runs, so the event
 * tests post first and look at the outcome after. The service tests read what reached the host, or
 * the error or id handed back.
 */
#include "support/host_test.h"

namespace vosa::host {
namespace {

using test::errorOf;
using testing::ElementsAre;
using Events = test::HostTest;
using Services = test::HostTest;

TEST(RepaintPolicy, RenderingStopsAfterTheIdleTimeOfThePlatform) {
    for (const auto& [os, environment, idle] : {std::tuple(OsName::android, Environment::live, 2000ms),
                                                std::tuple(OsName::ios, Environment::development, 2000ms),
                                                std::tuple(OsName::ios, Environment::staging, 5000ms)}) {
        test::TestHost host({.os = os, .deployment = {.environment = environment}});
        Runtime runtime(host.handOver);
        const auto rendersAfter = [&](Milliseconds time) {
            host.advanceClock(time);
            runtime.repaint.frameDrawn();
            return host.sys.continuous;
        };

        EXPECT_FALSE(rendersAfter(1s));
        requestRepaint();
        EXPECT_TRUE(rendersAfter(1s));
        // A second request restarts the wait. With an idle time of 2000 ms the requests come at 1
        // s and 2 s; rendering is still on at 4 s, as the limit itself is in time, and off at
        // 4.001 s. Counted from the first request, it would have ended after 3 s.
        requestRepaint();
        EXPECT_TRUE(rendersAfter(idle));
        EXPECT_FALSE(rendersAfter(1ms));
        EXPECT_TRUE(host.log.contains("Turning rendering off!"));

        runtime.repaint.allowRender = false;
        requestRepaint();
        EXPECT_FALSE(host.sys.continuous);
    }
}

TEST_F(Events, AHandlerThatThrowsIsLoggedAndStays) {
    host.log.expectError("onBackEvent: broken:\n");
    host.log.expectError("(CALLBACK ERROR) onPushNotification: broken:\n");
    const auto broken = [] { throw std::runtime_error("broken"); };
    host.sys.onBackEvent = broken;
    host.push.onPushNotification = broken;
    for (int i = 0; i < 2; ++i) {
        host.sys.onBackEvent.fire();
        host.push.arrive("{}");
        host.events.run();
    }
    // Two passes over two handlers make 4; a handler dropped after its first throw would leave
    // fewer.
    EXPECT_EQ(host.log.count("broken"), 4);
}

TEST_F(Events, TheyComeLaterAndNotAtAllOnceTheirServiceIsGone) {
    std::vector<int> heard;
    auto event = std::make_unique<AsyncCallback<int>>("onTest");
    // The thread is joined before the handler is set, so 1 is posted with nobody listening and
    // arrives all the same.
    std::thread([&] { event->post(host.events, 1); }).join();
    *event = [&](int value) { heard.push_back(value); };
    EXPECT_TRUE(heard.empty());
    host.runEventsUntil([&] { return !heard.empty(); });

    event->post(host.events, 2);
    event.reset();
    host.events.run();
    EXPECT_THAT(heard, ElementsAre(1));
}

TEST_F(Services, OneSharedSensorRunsAtATime) {
    SharedSensor& shared = runtime.sensors;
    shared.startAccelerometer(SensorType::gyroscope);
    shared.startAccelerometer();
    EXPECT_THAT(host.sensors.running, ElementsAre(SensorType::accelerometer));
    EXPECT_EQ(shared.getAccelerometerData(), (SensorReading{0, 9.81, 0}));

    // A start that leaves no sensor running still ends the one before it, so a read fails instead
    // of repeating old values.
    shared.startAccelerometer(SensorType::light);
    EXPECT_TRUE(host.sensors.running.empty());
    EXPECT_EQ(errorOf(shared.getAccelerometerData()), "Sensor has been stopped");
    EXPECT_EQ(errorOf(Sensor::start(SensorType::proximity)), "Error while initializing sensor, sensorId: 8");
}

TEST_F(Services, TheBackgroundServiceTakesAllOfAListOrNone) {
    const auto service = services().newBGService();
    const GeofenceEntry fences[] = {{.id = "home", .radius = 400}, {.radius = 400}};
    EXPECT_EQ(errorOf(service->addGeofences(fences)), "Error while adding geofences");
    EXPECT_TRUE(host.background.geofences.empty());

    const std::vector<double> triples{59, 24, 0, 58, 26, 500};
    EXPECT_EQ(errorOf(service->setMockLocations(std::span(triples).first(4))),
              "First parameter should be an array with size that is multiple of 3. Size=4");
    ASSERT_TRUE(service->setMockLocations(triples));
    // Six numbers make two locations; the one at index 1 is 58, 26, 500, and its third number
    // comes back as 500 ms.
    EXPECT_THAT(host.background.mockLocations.at(1), testing::FieldsAre(58, 26, 10, timestamp(), 500ms));
}

TEST_F(Services, MapIdsCountEverythingThatWasAdded) {
    const auto map = services().newMaps();
    const std::vector ids{map->addMarker({.category = "user"}),
                          map->addMarker({.category = "geofence"}),
                          map->addMarker({}),
                          map->addCircle({}),
                          map->addCircle({.id = "user0"}),
                          map->addCircle({})};
    // Markers and circles are counted apart, and an entry takes a number even if it brings its own
    // id: the circle "user0" uses up 1, so the next is "c2".
    EXPECT_THAT(ids, ElementsAre("user0", "geofence1", "m2", "c0", "user0", "c2"));
}

} // namespace
} // namespace vosa::host
