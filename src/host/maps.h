#pragma once

#include "host/async_callback.h"
#include "host/bitmap.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vosa::host {

struct LatLng {
    double latitude = 60;
    double longitude = 25;

    bool operator==(const LatLng&) const = default;
};

struct CircleOptions {
    std::optional<std::string> id;
    LatLng centre;
    double radius = 1000;                 // metres
    std::uint32_t fillcolor = 0x00000000; // ARGB
    std::uint32_t strokecolor = 0xff000000;
    double strokewidth = 10;
    double zindex = 0;
    bool visible = true;

    bool operator==(const CircleOptions&) const = default;
};

struct MarkerOptions {
    std::string category = "m";
    LatLng position;
    const Bitmap* icon = nullptr; // read during the call only
    Size size;                    // of the icon in layout units; empty for its pixels over the screen's density
    Point anchor;                 // the point of the icon that sits on the position, in fractions of its size
    std::string title; // "Custominfo" makes the snippet a JSON object with the texts of an information window
    std::string snippet;
    double rotation = 0;
    double alpha = 1;
    bool flat = false;
    bool draggable = false;
    bool visible = true;
};

struct Padding {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    bool operator==(const Padding&) const = default;
};

// The host's map view. It lies over the scene, so to draw over the map the app shows a snapshot and hides the view.
class Maps {
public:
    virtual ~Maps() = default;

    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void cleanup() = 0;

    // Whether its picture changes with no call of the app's, as a phone's map pans and animates by itself, so that the
    // scene over it must go on drawing. A host that draws the map itself asks for frames whenever it has changed.
    virtual bool changesByItself() const { return true; }

    // In the surface's pixels.
    virtual void setBounds(Rect bounds) = 0;
    virtual void setPadding(Padding padding) = 0;
    virtual void setZoom(double level) = 0;
    virtual void setLocation(LatLng centre) = 0;

    // Fits the view to its markers.
    virtual void setLatLngBounds(double margin) = 0;
    virtual void setMyLocationEnabled(bool enabled) = 0;

    // Answered by onRenderFinished. The map is the top-left region of the bitmap.
    virtual void render() = 0;
    virtual std::optional<Bitmap> getRenderBitmap() const = 0;

    virtual bool isPlayServicesAvailable() const = 0;
    virtual void showUpdateDialog() = 0;

    // Gives the circle's id: the caller's, or else "c" and the number of circles added before.
    std::string addCircle(const CircleOptions& options) {
        std::string id = options.id.value_or("c" + std::to_string(addCircleIdCounter_));
        ++addCircleIdCounter_;
        placeCircle(id, options);
        return id;
    }
    virtual void setCircleLocation(const std::string& id, LatLng centre) = 0;
    virtual void removeCircle(const std::string& id) = 0;

    // Gives the marker's id: its category and the number of markers added before.
    std::string addMarker(const MarkerOptions& options) {
        std::string id = options.category + std::to_string(addMarkerIdCounter_++);
        placeMarker(id, options);
        return id;
    }
    virtual void setMarkerLocation(const std::string& id, LatLng position) = 0;
    virtual void removeMarker(const std::string& id) = 0;

    // How the iOS form gives a marker the JSON object of its information window.
    virtual void setMarkerCustomData(const std::string& id, const std::string& json) = 0;

    AsyncCallback<> onMapReady{"onMapReady"};
    AsyncCallback<> onRenderFinished{"onRenderFinished"};
    AsyncCallback<> onUpdateDialogCompleted{"onUpdateDialogCompleted"};
    AsyncCallback<const std::string&> onMarkerClicked{"onMarkerClicked"};
    AsyncCallback<LatLng> onLongClick{"onLongClick"};

private:
    virtual void placeCircle(const std::string& id, const CircleOptions& options) = 0;
    virtual void placeMarker(const std::string& id, const MarkerOptions& options) = 0;

    int addCircleIdCounter_ = 0;
    int addMarkerIdCounter_ = 0;
};

} // namespace vosa::host
