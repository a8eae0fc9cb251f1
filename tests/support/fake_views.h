/*
 * Stands in for the device's own screens by splitting each job between two callers. The app calls
 * the overrides, which note what was asked in public fields and, for the sign-on, photo and
 * contact pickers, raise `open`. The test then plays the user through `signOn`, `pick` or
 * `cancel`, which lower `open` and post the answer to the event queue that the fakes share. The
 * camera and most of the map need no such help, and post their answers themselves.
 */
#pragma once

#include "base/lifetime.h"
#include "host/authenticator.h"
#include "host/contacts.h"
#include "host/maps.h"
#include "host/photos.h"

#include <map>

// The host's own views, with the test in the user's place. An answer reaches the app with the next events.
namespace vosa::test {

struct FakeAuthenticator final : host::Authenticator, Lifetime {
    explicit FakeAuthenticator(host::EventQueue& queue) : events(queue) {}

    void logout(const std::string& locale) override { logouts.push_back(locale); }
    void startSignOn(const host::SignOnRequest& request) override {
        requests.push_back(request);
        open = true;
    }

    // Neither this nor `cancel` checks `open`, so an answer can also be posted when nothing was
    // asked. `Made::with(&FakeAuthenticator::open)` finds the view that is waiting, and throws if
    // there is none.
    void signOn(const host::SignOnResult& result) {
        open = false;
        onReceiveToken.post(events, result);
    }
    void cancel() {
        open = false;
        onAuthCancel.post(events);
    }

    // Only referred to, so the queue must outlive the view.
    host::EventQueue& events;
    bool open = false;
    std::vector<host::SignOnRequest> requests;
    std::vector<std::string> logouts;
};

struct FakePhotos final : host::Photos, Lifetime {
    // `waiting` belongs to the maker and is shared by the fakes that are given it, so a photo left
    // there can be restored by a later one.
    FakePhotos(host::EventQueue& queue, std::optional<host::Bitmap>& waiting) : events(queue), toRestore(waiting) {}

    std::optional<host::Bitmap> getBitmap() const override { return held; }
    void cleanup() override { held.reset(); }
    // The limit is only recorded. `pick` does not scale its photo to it, so `held` may be larger
    // than `askedSize`.
    void startPickingPhoto(PixelSize atMost) override {
        askedSize = atMost;
        open = true;
    }
    void restorePhoto() override {
        // The exchange empties the shared slot before the photo is picked, so a photo is restored
        // once: a second call finds nothing and posts no event.
        if (toRestore)
            pick(*std::exchange(toRestore, std::nullopt));
    }

    void pick(host::Bitmap photo) {
        // Stored before the event is posted, so that a handler which calls `getBitmap` finds the
        // new photo.
        held = std::move(photo);
        open = false;
        onPhotoPicked.post(events, true);
    }
    // Leaves `held` alone: a photo picked earlier can still be read until `cleanup`.
    void cancel() {
        open = false;
        onPhotoPicked.post(events, false);
    }

    host::EventQueue& events;
    std::optional<host::Bitmap>& toRestore;
    bool open = false;
    PixelSize askedSize;
    std::optional<host::Bitmap> held;
};

// A camera with which no picture is ever taken: the request is answered with false without the
// test's help, so there is no `open` to look for.
struct FakeCamera final : host::Camera, Lifetime {
    explicit FakeCamera(host::EventQueue& queue) : events(queue) {}

    std::optional<host::Bitmap> getBitmap() const override { return std::nullopt; }
    void cleanup() override {}
    void startTakingPicture(PixelSize) override { onPictureTaken.post(events, false); }

    host::EventQueue& events;
};

struct FakeContacts final : host::Contacts, Lifetime {
    explicit FakeContacts(host::EventQueue& queue) : events(queue) {}

    void startPickingContact() override { open = true; }

    // An empty contact means that the user backed out, which is how `cancel` reports it through
    // the same event.
    void pick(const std::optional<host::Contact>& contact) {
        open = false;
        onContactPicked.post(events, contact);
    }
    void cancel() { pick(std::nullopt); }

    host::EventQueue& events;
    bool open = false;
};

// It is ready at once, and a snapshot of it is one flat colour. It changes by itself, as a phone's map does, or else
// like the desktop's, which asks for its own frames.
struct FakeMaps final : host::Maps, Lifetime {
    static constexpr host::Rgba kGround{200, 220, 190};

    struct Marker {
        host::MarkerOptions options; // its icon is the one below
        // A copy, because `MarkerOptions` only points to its icon and the caller's bitmap need not
        // last as long as the marker.
        std::optional<host::Bitmap> icon;
        std::string customData;
    };

    // Nobody can be listening to an object still under construction. Posting the event instead of
    // raising it here leaves the app time to connect its handler.
    FakeMaps(host::EventQueue& queue, bool changing) : events(queue), changes(changing) { onMapReady.post(events); }

    bool changesByItself() const override { return changes; }
    void show() override { shown = true; }
    void hide() override { shown = false; }
    void cleanup() override { cleanedUp = true; }
    void setBounds(Rect wanted) override { bounds = wanted; }
    void setPadding(host::Padding wanted) override { padding = wanted; }
    void setZoom(double level) override { zoom = level; }
    void setLocation(host::LatLng wanted) override { centre = wanted; }
    // Only the margin is kept; `zoom` and `centre` do not move to fit anything.
    void setLatLngBounds(double margin) override { fits.push_back(margin); }
    void setMyLocationEnabled(bool enabled) override { myLocationEnabled = enabled; }
    bool isPlayServicesAvailable() const override { return servicesAvailable; }
    // The dialog completes without the test, but `servicesAvailable` stays as it was. A test in
    // which the update succeeds sets it as well.
    void showUpdateDialog() override {
        ++updateDialogs;
        onUpdateDialogCompleted.post(events);
    }

    void render() override {
        ++renders;
        onRenderFinished.post(events);
    }
    // Drawn on demand from the present bounds, not from those at the last `render`. Sizes round
    // up, so bounds of 100.2 by 50 give 101 by 50 pixels. The result is empty before the first
    // `render`, or if the bitmap cannot be made.
    std::optional<host::Bitmap> getRenderBitmap() const override {
        auto snapshot = host::Bitmap::newWithSize(std::ceil(bounds.width), std::ceil(bounds.height));
        if (!snapshot || renders == 0)
            return std::nullopt;
        snapshot->clear(kGround);
        return std::move(*snapshot);
    }

    void placeCircle(const std::string& id, const host::CircleOptions& options) override { circles[id] = options; }
    void removeCircle(const std::string& id) override { circles.erase(id); }
    void setCircleLocation(const std::string& id, host::LatLng wanted) override {
        // Without this check, `operator[]` would add a default circle for an unknown id, and a
        // move after a removal would bring the circle back.
        if (circles.contains(id))
            circles[id].centre = wanted;
    }

    void placeMarker(const std::string& id, const host::MarkerOptions& options) override {
        // Replaces all of an earlier marker with this id, so its custom data becomes empty again.
        Marker& marker = markers[id] = {options, options.icon ? std::optional(*options.icon) : std::nullopt};
        // Points to the copy inside the map, whose elements stay put while others come and go. It
        // has to follow the assignment, and a `Marker` copied out of the map would still point to
        // the icon in here.
        marker.options.icon = marker.icon ? &*marker.icon : nullptr;
    }
    void removeMarker(const std::string& id) override { markers.erase(id); }
    void setMarkerLocation(const std::string& id, host::LatLng position) override {
        if (markers.contains(id))
            markers[id].options.position = position;
    }
    void setMarkerCustomData(const std::string& id, const std::string& json) override {
        if (markers.contains(id))
            markers[id].customData = json;
    }

    // The id is not looked up, so a tap on a marker that was never placed is posted too.
    void tapMarker(const std::string& id) { onMarkerClicked.post(events, id); }
    void longPress(host::LatLng position) { onLongClick.post(events, position); }

    host::EventQueue& events;
    bool changes;
    bool servicesAvailable = true;
    bool shown = false;
    bool cleanedUp = false;
    bool myLocationEnabled = false;
    Rect bounds;
    host::Padding padding;
    // This and `centre` stay empty until the app sets them, which tells "never set" from a set
    // zero.
    std::optional<double> zoom;
    std::optional<host::LatLng> centre;
    std::vector<double> fits; // the margin of each setLatLngBounds
    int renders = 0;
    int updateDialogs = 0;
    std::map<std::string, host::CircleOptions> circles;
    std::map<std::string, Marker> markers;
};

} // namespace vosa::test
