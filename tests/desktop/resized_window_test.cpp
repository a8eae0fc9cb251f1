#include "desktop/desktop_test.h"
#include "desktop/map/map_view.h"
#include "desktop/views/contact_picker.h"
#include "desktop/views/photo_picker.h"
#include "desktop/views/sign_on_form.h"
#include "desktop/web/text_web_view.h"

#include <ranges>

namespace vosa::desktop {
namespace {

constexpr double kMapHeader = 134; // the layout units above the app's map

PixelSize sizeOf(const host::Bitmap& picture) {
    return {picture.width(), picture.height()};
}

PixelSize sizeOf(Rect area) {
    return {static_cast<int>(area.width), static_cast<int>(area.height)};
}

// A window that started at the phone's size, resized as the user drags its edge, with the app laid out in it as the
// event loop lays it out.
struct ResizedWindow : DesktopTest {
    void resize(PixelSize window) {
        host.sys.screen = window;
        views.setSurface(window);
        runtime.layout.fitSurface({double(window.width), double(window.height)}, host.sys);
    }

    // Where the app's map screen puts the map, in pixels that it does not round, below its header.
    Rect mapPlace() const {
        const host::Layout& layout = runtime.layout;
        const Size size{layout.screenWidth / layout.layoutScale.x,
                        (layout.screenHeight - kMapHeader) / layout.layoutScale.y};
        const Point centre = layout.layoutOffset + Point{layout.layoutWidth / 2, layout.layoutHeight / 2} +
                             Point{0, kMapHeader / 2 / layout.layoutScale.y};
        return {centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height};
    }

    // The map as the app shows it, fitted to its pins.
    void placeMap() {
        map.setBounds(mapPlace());
        map.setLatLngBounds(200);
    }

    template <class V>
    host::Bitmap rendered(V& view) {
        bool finished = false;
        view.onRenderFinished = [&] { finished = true; };
        view.render();
        host.runEventsUntil([&] { return finished; });
        return view.getRenderBitmap().value();
    }

    // In layout units of the app's picture.
    void click(Point point) {
        const Point pixel = Point{views.screen().x, views.screen().y} + point * views.density();
        views.press(pixel);
        views.release(pixel);
        host.events.run();
    }

    TileStore tiles;
    PositionSource position{"", ""};
    MapView map{views, tiles, position};
};

// However the window is resized, and while they are open, the host's views lie where the app's picture lies and take
// its scale: a modal view covers it exactly, the map never overhangs it, and the map's fit to its pins is the phone's.
TEST_F(ResizedWindow, TheHostsViewsTakeThePlaceAndScaleOfTheAppsPicture) {
    resize({480, 854});
    map.addMarker({.position = {59.40, 24.70}});
    map.addMarker({.position = {59.45, 24.80}});
    placeMap();
    map.show();
    const double phoneZoom = map.viewport().zoom;

    SignOnForm form(views, SignOnServer{gateway().origin(), gateway().caFile(), "installation"});
    int cancels = 0;
    form.onAuthCancel = [&] { ++cancels; };
    form.authenticate({.locale = "en"});
    ContactPicker contacts(views, host.documents.write("contacts.vcf", "BEGIN:VCARD\nFN:Mari\nTEL:555\nEND:VCARD\n"));
    std::vector<std::string> picked;
    contacts.onContactPicked = [&](const auto& contact) { picked.push_back(contact ? contact->name : "none"); };
    contacts.startPickingContact();
    PhotoLibrary library{host.documents / "photos", host.documents / "kept.jpg"};
    PhotoPicker photos(views, library);
    std::vector<bool> photoPicks;
    photos.onPhotoPicked = [&](bool success) { photoPicks.push_back(success); };
    photos.startPickingPhoto({100, 100});
    host.runEventsUntil([&] { return !photos.isLoading(); });
    TextWebView page(views, {});

    const struct {
        PixelSize window;
        Rect picture; // that the app draws
        Rect map;
    } windows[] = {
        {{1000, 700}, {303, 0, 393, 700}, {303, 110, 393, 590}},   // wide
        {{600, 600}, {131, 0, 337, 600}, {131, 94, 337, 506}},     // square
        {{267, 647}, {0, 86, 267, 475}, {0, 161, 267, 400}},       // narrow
        {{480, 600}, {71, 0, 337, 600}, {71, 94, 337, 506}},       // short
        {{1280, 1024}, {352, 0, 575, 1024}, {352, 161, 575, 863}}, // large
        {{480, 854}, {0, 0, 480, 854}, {0, 134, 480, 720}},        // the phone's again
    };
    for (const auto& expected : windows) {
        SCOPED_TRACE(fmt::format("{}x{}", expected.window.width, expected.window.height));
        resize(expected.window);
        EXPECT_EQ(views.screen(), expected.picture);
        EXPECT_EQ(views.density(), expected.picture.width / 480);

        for (View* modal : std::initializer_list<View*>{&form, &contacts, &photos})
            EXPECT_EQ(sizeOf(modal->snapshot().value()), sizeOf(expected.picture));
        // The sign-on button is where the design has it, within the window.
        const Point button = Point{70, 580} * views.density();
        EXPECT_EQ(form.snapshot()->pixel(button.x, button.y), theme::kGreen);

        placeMap();
        EXPECT_EQ(map.bounds(), expected.map);
        EXPECT_EQ(map.viewport().zoom, phoneZoom);
        EXPECT_EQ(sizeOf(rendered(map)), sizeOf(expected.map));
        page.setBounds(mapPlace());
        EXPECT_EQ(sizeOf(rendered(page)), sizeOf(expected.map));
    }

    // In a wide window, the bars beside the picture are no way past the views to the app, and the views take the
    // mouse where the design has their controls.
    resize({1000, 700});
    EXPECT_TRUE(views.press({100, 350}));
    views.release({100, 350});
    click({36, 36});
    click({240, 72 + 38});
    click({240, 642});
    EXPECT_THAT(photoPicks, testing::ElementsAre(false));
    EXPECT_THAT(picked, testing::ElementsAre("Mari"));
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(views.press({100, 350}));
}

// In a small window the views' text keeps its shape wherever it starts: its glyphs are placed on whole pixels once,
// so that a narrow space between two words cannot close up at some places and not at others.
TEST_F(ResizedWindow, TextKeepsItsShapeWhereverItStarts) {
    constexpr double kScale = 337.0 / 480; // the app's picture in a window of 600x600
    constexpr int kWidth = 60;
    constexpr int kHeight = 16;
    const auto inkByColumn = [&](double start) {
        const Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight));
        const Cairo cairo(cairo_create(surface.get()));
        cairo_scale(cairo.get(), kScale, kScale);
        Painter painter(cairo.get(), views.fonts);
        painter.label({start, 0, kWidth / kScale, kHeight / kScale}, "Last seen", {.size = 13});
        cairo_surface_flush(surface.get());
        const unsigned char* data = cairo_image_surface_get_data(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        std::vector<int> ink(kWidth);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                ink[x] += data[y * stride + x * 4 + 3];
        }
        const auto inked = [](int column) { return column > 0; };
        ink.erase(std::ranges::find_if(ink | std::views::reverse, inked).base(), ink.end());
        ink.erase(ink.begin(), std::ranges::find_if(ink, inked));
        return ink;
    };
    const auto first = inkByColumn(0);
    for (int tenth = 1; tenth < 10; ++tenth)
        EXPECT_EQ(inkByColumn(tenth / (10 * kScale)), first) << tenth << " tenths of a pixel on";
}

} // namespace
} // namespace vosa::desktop
