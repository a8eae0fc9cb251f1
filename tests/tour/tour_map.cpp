/*
 * Puts the desktop's map into the driver's host by replacing the host's map maker and hooking into
 * each presented frame, where due alarms ring and the views are drawn. Waiting for tiles and
 * pressing both work by having the driver draw frames, and both throw when no map is open. The
 * driver is held by reference and has to outlive this object.
 */
#include "tour/tour_map.h"

#include "desktop/platform.h"

namespace vosa::test {
namespace {

// The stand-in's tiles answer at once, but on other threads.
constexpr auto kTilePatience = std::chrono::seconds(20);
constexpr Milliseconds kHold = 600ms;

// As "latitude,longitude,accuracy".
std::string phonePosition(const gateway::Gateway& gateway) {
    return fmt::format("{}", fmt::join(gateway.state().at("phonePosition").get<std::array<double, 3>>(), ","));
}

} // namespace

TourMap::TourMap(OnlineDriver& driver)
    : driver_(driver),
      scheduler_([&sys = driver.host.sys] { return desktop::Clock::time_point(sys.timestamp().time_since_epoch()); }),
      views_(driver.host.platform().fonts, driver.host.events, scheduler_, driver.host.sys.screen),
      tiles_{.address = driver.gateway().origin() + "/tiles/{z}/{x}/{y}.png",
             .attribution = "Demo map",
             .cache = driver.host.documents / "tiles",
             .caBundle = driver.gateway().caFile()},
      position_(phonePosition(driver.gateway()), "") {
    if (auto fix = position_.fix()) {
        // The fix gets the test clock's time, so that its age agrees with what the app takes for
        // now.
        fix->time = driver.host.sys.timestamp();
        driver.host.fix = fix;
    }
    driver.host.handOver.newMaps = [this] {
        auto map = std::make_unique<desktop::MapView>(views_, tiles_, position_);
        // The caller owns the map, and only a weak reference to the latest one is kept here.
        made_ = map.get();
        return map;
    };
    driver.presented = [this] {
        scheduler_.runDue();
        views_.draw();
    };
}

TourMap::~TourMap() {
    driver_.presented = nullptr;
}

desktop::MapView& TourMap::open() const {
    if (!made_)
        throw std::runtime_error("No map is open");
    return *made_;
}

void TourMap::awaitTiles() {
    // Real time, since the test's clock does not move while the tile threads work.
    const auto until = std::chrono::steady_clock::now() + kTilePatience;
    // Each tile that comes is painted in the next frame, which may ask for more.
    while (open().isLoading()) {
        if (std::chrono::steady_clock::now() > until)
            throw std::runtime_error("The map's tiles did not come");
        driver_.host.awaitEvent();
        driver_.frame();
    }
    // Drawn even if nothing was loading.
    driver_.frame();
}

void TourMap::longPress(host::LatLng position) {
    const desktop::MapView& map = open();
    const Rect bounds = map.bounds();
    // The place is found in view units from the map's corner, then scaled to pixels. With a
    // density of 2, a corner at 0,100 and a place at 50,30, the finger lands on 100,160.
    const Point pixel = Point{bounds.x, bounds.y} + map.viewport().toView(position) * views_.density();
    views_.press(pixel);
    // An idle app draws no frames, so the map's alarm is rung here.
    driver_.pass(kHold);
    // Comes before the release, so that the alarm finds the finger still down.
    scheduler_.runDue();
    views_.release(pixel);
    driver_.frame();
}

} // namespace vosa::test
