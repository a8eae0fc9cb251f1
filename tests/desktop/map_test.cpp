/*
 * Drives the map view with presses, drags, wheel turns and renders, and checks its callbacks, its
 * viewport and single pixels. The fixture builds the view over a tile store and a fixed position,
 * and rendering ends only when the event loop runs. Presses and bounds are in screen pixels,
 * clicks and the viewport in layout units, and a rendered picture counts its pixels from the map's
 * own corner. Where tiles are used, the test gateway serves, drops or holds them.
 */
#include "desktop/desktop_test.h"
#include "desktop/map/map_view.h"
#include "support/driver.h"

namespace vosa::desktop {
namespace {

using host::LatLng;
using test::isColor;

constexpr LatLng kTown{59.4, 24.7};
constexpr Point kMiddle{240, 134 + 360}; // of the map, on the screen

struct Map : DesktopTest {
    void open() {
        // Calling this again destroys the old view and builds a new one over the same store, which
        // is how a test starts afresh with kept tiles.
        map.emplace(views, tiles, position);
        map->setBounds({0, 268, 960, 1440});
        map->setLocation(kTown);
        map->setZoom(15);
    }

    host::Bitmap rendered() {
        bool finished = false;
        map->onRenderFinished = [&] { finished = true; };
        map->render();
        // The callback must not come from within render() itself, but later from the event loop.
        EXPECT_FALSE(finished);
        host.runEventsUntil([&] { return finished; });
        return map->getRenderBitmap().value();
    }

    void useTiles() {
        tiles = {gateway().origin() + "/tiles/{z}/{x}/{y}.png", "Demo map", host.documents / "tiles",
                 gateway().caFile()};
    }

    TileStore tiles;
    PositionSource position{"59.397,24.695,60", ""};
    // Declared last, so that it is destroyed before the store and the position source it was built
    // with.
    std::optional<MapView> map;
};

TEST_F(Map, FitsItsMarkersEvenBeforeItHasBounds) {
    map.emplace(views, tiles, position);
    map->addMarker({.position = kTown});
    map->addMarker({.position = {0, 0}, .visible = false});
    // The hidden marker at 0,0 must not count: fitting both would zoom far out, while one marker
    // alone gives zoom 16.
    map->setLatLngBounds(200);
    EXPECT_EQ(map->viewport().zoom, 16);

    const LatLng east{59.4, 24.8};
    const std::string id = map->addMarker({.position = east});
    map->setLatLngBounds(200);
    map->setBounds({0, 268, 960, 1440});
    // The margin of 200 is in 1080ths of the width: 200 * 480 / 1080 is 88.9 units, which leaves
    // 302.2 for the markers. Zoom goes in whole steps that double the width, so the best fit is
    // wider than half of that, 151.1.
    const double margin = 200 * 480 / 1080.0;
    const double width = map->viewport().toView(east).x - map->viewport().toView(kTown).x;
    EXPECT_LE(width, 480 - 2 * margin);
    EXPECT_GT(width, 240 - margin);
    EXPECT_NEAR(map->viewport().toView(kTown).x, 240 - width / 2, 1e-6);

    // Two degrees apart across the date line: the fit must centre on longitude 180, of either
    // sign, and not on 0.
    map->setMarkerLocation("m0", {0, 179});
    map->setMarkerLocation(id, {0, -179});
    map->setLatLngBounds(200);
    EXPECT_NEAR(std::abs(unproject(map->viewport().centre).longitude), 180, 1e-6);
}

TEST_F(Map, DrawsMarkersByTheirAnchorAndCirclesInMetres) {
    open();
    auto icon = host::Bitmap::newWithSize(40, 60).value();
    icon.clear(rgb(0xFF0000));
    map->addMarker({.position = kTown, .icon = &icon, .anchor = {0.5, 1}});
    const std::string circle =
        map->addCircle({.centre = kTown, .radius = 243, .fillcolor = 0xFF0000FF, .strokewidth = 0});

    // At this zoom and latitude a pixel is 1.216 m.
    const host::Bitmap picture = rendered();
    // The town is at pixel 480,720 and the anchor is the icon's bottom middle, so the 40 by 60
    // icon covers 460 to 500 and 660 to 720. One pixel past its tip the circle shows.
    EXPECT_THAT(picture.pixel(461, 661), isColor(rgb(0xFF0000)));
    EXPECT_THAT(picture.pixel(481, 721), isColor(rgb(0x0000FF)));
    // The radius is 243 / 1.216, about 200 pixels, so 197 is inside the circle and 203 is on the
    // light ground.
    EXPECT_THAT(picture.pixel(480 + 197, 720), isColor(rgb(0x0000FF)));
    EXPECT_GT(picture.pixel(480 + 203, 720).red, 200);
    look(*map, "map_plain");

    map->removeCircle(circle);
    map->removeMarker("m0");
    EXPECT_GT(rendered().pixel(461, 661).green, 200);
}

TEST_F(Map, TellsTapsFromLongPressesAndDrags) {
    open();
    map->addMarker({.category = "user", .position = kTown, .anchor = {0.5, 1}});
    std::vector<std::string> tapped;
    std::vector<LatLng> held;
    map->onMarkerClicked = [&](const std::string& id) { tapped.push_back(id); };
    map->onLongClick = [&](LatLng place) { held.push_back(place); };
    // A hidden map takes no press. Once shown, it still leaves presses above its bounds and the
    // escape key to others.
    EXPECT_FALSE(views.press(kMiddle * kDensity));
    map->show();
    EXPECT_FALSE(views.press({480, 200}) || views.key(Key::escape));

    const Point moved = kMiddle + Point{100, 50};
    // The press lasts a second but has moved, so it is a drag and not a long press.
    views.press(kMiddle * kDensity);
    views.move(moved * kDensity);
    pass(1s);
    views.release(moved * kDensity);
    // The wheel zooms about the pointer, so the town stays at the place it was dragged to. The
    // distances checked at the end rely on this.
    views.wheel(moved * kDensity, 2);
    click(moved - Point{0, 20});
    click(moved + Point{0, 20});
    pass(1s);
    EXPECT_THAT(tapped, testing::ElementsAre("user0"));
    EXPECT_TRUE(held.empty());

    // A still press of 500 ms and a right click both report the place under the pointer, and
    // neither counts as a tap on a marker.
    views.press(moved * kDensity);
    pass(500ms);
    views.release(moved * kDensity);
    views.rightClick(moved * kDensity);
    host.events.run();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_LT(metresBetween(held[0], kTown) + metresBetween(held[1], kTown), 0.01);
    EXPECT_EQ(tapped.size(), 1u);
}

TEST_F(Map, ShowsTheOwnPositionAndOnATapAnInformationWindow) {
    useTiles();
    open();
    map->show();
    map->setMyLocationEnabled(true);
    map->addCircle(
        {.centre = kTown, .radius = 151, .fillcolor = 0x40E12364, .strokecolor = 0x80E12364, .strokewidth = 2});
    map->addMarker({.position = kTown, .anchor = {0.5, 1}, .title = "Custominfo", .snippet = R"({
        "heading1": "This position is approximate", "heading2": "or may be out of date", "subheading1": "Last seen",
        "mainlabel1": "15.05.24 10:00", "subheading2": "Accuracy", "mainlabel2": "151m"})"});
    // This pixel is 112 above the town, where the window will open, so its colour is taken first
    // to compare with after closing.
    const host::Rgba ground = rendered().pixel(480, 608);
    const Point own = map->viewport().toView({59.397, 24.695}) * kDensity;
    EXPECT_EQ(rendered().pixel(own.x, own.y), theme::kBlue);
    click(kMiddle - Point{0, 20});
    EXPECT_EQ(look(*map, "map").pixel(480, 608), theme::kPaper);
    // A tap on the bare map closes the window again.
    click(kMiddle + Point{0, 100});
    EXPECT_EQ(rendered().pixel(480, 608), ground);

    // A subheading without its main label gives no fact, so only the second pair is left.
    EXPECT_THAT(InfoWindow::of("Custominfo", R"({"subheading1": "a", "subheading2": "b", "mainlabel2": "c"})")->facts,
                testing::ElementsAre(InfoWindow::Fact{"b", "c"}));
    EXPECT_FALSE(InfoWindow::of("Custominfo", "broken"));
}

TEST_F(Map, TilesAreKeptOnDiskAndMissingOnesLeaveThePlainGround) {
    open();
    const auto plain = rendered().getPixelData();
    map.reset();
    useTiles();
    open();
    const auto town = rendered().getPixelData();
    EXPECT_FALSE(town == plain);

    // From here the gateway gives no tiles, so an unchanged picture in a new view must come from
    // what the store kept.
    gateway().traffic().inject("GET /tiles/{z}/{x}/{y}", {.drop = true});
    open();
    EXPECT_TRUE(rendered().getPixelData() == town);
    // With a limit of 0 nothing is kept, and the ground looks as it did without a tile source.
    tiles.trimCache(0);
    open();
    EXPECT_TRUE(rendered().getPixelData() == plain);
}

TEST_F(Map, ASnapshotDoesNotWaitLongForTiles) {
    useTiles();
    gateway().traffic().inject("GET /tiles/{z}/{x}/{y}", {.hold = true});
    open();
    int finished = 0;
    // A count rather than a flag, so that a second call would show. The tiles never arrive, and
    // the render must give up on them between 100 and 500 ms.
    map->onRenderFinished = [&] { ++finished; };
    map->render();
    pass(100ms);
    EXPECT_EQ(finished, 0);
    pass(400ms);
    EXPECT_EQ(finished, 1);
}

} // namespace
} // namespace vosa::desktop
