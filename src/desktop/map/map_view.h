#pragma once

#include "desktop/map/map_ground.h"
#include "desktop/map/map_marker.h"
#include "desktop/services/position_source.h"

namespace vosa::desktop {

// The map that the app lays over its scene. It is dragged, zoomed with the wheel, and long-pressed by holding or with
// the right button. Everything may be set before it is ready, and a snapshot needs no showing.
class MapView final : public host::Maps, public View {
public:
    MapView(ViewStack& stack, const TileStore& tiles, const PositionSource& ownPosition);

    void show() override { open(); }
    void hide() override;
    void cleanup() override;
    bool changesByItself() const override { return false; }

    void setBounds(Rect bounds) override;
    void setPadding(host::Padding padding) override;
    void setZoom(double level) override;
    void setLocation(host::LatLng centre) override;
    void setLatLngBounds(double margin) override;
    void setMyLocationEnabled(bool enabled) override;

    void render() override;
    std::optional<host::Bitmap> getRenderBitmap() const override { return rendered_; }

    // It needs no service that could be missing or out of date.
    bool isPlayServicesAvailable() const override { return true; }
    void showUpdateDialog() override { onUpdateDialogCompleted.post(stack().events); }

    void setCircleLocation(const std::string& id, host::LatLng centre) override;
    void removeCircle(const std::string& id) override;
    void setMarkerLocation(const std::string& id, host::LatLng position) override;
    void removeMarker(const std::string& id) override;
    void setMarkerCustomData(const std::string& id, const std::string& json) override;

    const Viewport& viewport() const { return viewport_; }
    Rect bounds() const override { return stack().onScreen(bounds_); }

    // Whether tiles of what it shows are still on their way.
    bool isLoading() const { return ground_ && ground_->isLoading(); }

private:
    struct Touch {
        Point start;
        Point last;
        bool dragging = false;
        std::string marker; // a draggable one that is held
    };

    // All that the picture is made of but its tiles, which say themselves when they have come.
    struct Look {
        Rect bounds;
        host::Padding padding;
        Viewport viewport;
        std::vector<host::CircleOptions> circles; // without their ids
        std::vector<MapMarker::Look> markers;     // in the order they are painted
        std::optional<std::size_t> openMarker;    // which of those shows its window
        std::optional<InfoWindow> openInfo;
        std::optional<host::LatLng> ownPosition;
        double ownAccuracy = 0;

        bool operator==(const Look&) const = default;
    };

    void placeCircle(const std::string& id, const host::CircleOptions& options) override;
    void placeMarker(const std::string& id, const host::MarkerOptions& options) override;

    void paint(Painter& painter) override;
    void paintCircle(Painter& painter, const host::CircleOptions& circle) const;
    void paintOwnPosition(Painter& painter) const;

    void press(Point point) override;
    void move(Point point) override;
    void release(Point point) override;
    void rightClick(Point point) override;
    void wheel(Point point, double notches) override;

    Look look() const;
    void changed();
    void settle();
    void refresh();

    MapGround& ground();
    Rect unpadded() const;
    void placeChanged();
    void tilesChanged();
    void held();
    void finishRenders();
    MapMarker* findMarker(const std::string& id);
    const MapMarker* markerAt(Point point) const;
    std::vector<const MapMarker*> markersFromTheBack() const;

    const TileStore& tileStore_;
    const PositionSource& ownPosition_;
    Rect bounds_;
    host::Padding padding_;
    Viewport viewport_;
    std::optional<double> waitingFit_; // the margin of a fit that came before the bounds
    bool showsOwnPosition_ = false;

    std::vector<host::CircleOptions> circles_; // bottom first
    std::vector<MapMarker> markers_;
    std::string openInfo_;
    std::optional<Touch> touch_;

    std::optional<Look> shown_; // as it was when the picture was last asked for
    bool settling_ = false;

    int rendersOwed_ = 0;
    std::optional<host::Bitmap> rendered_;

    std::optional<MapGround> ground_; // while the map is in use
    Alarm longPress_;
    Alarm renderDeadline_;
};

} // namespace vosa::desktop
