/*
 * Holds the state of the map that the app sets and the user moves, and turns it into a picture.
 * Calls from the app end in changed(), which waits and repaints only if the look differs, while
 * touches and the wheel go straight to refresh(). Both paths compare or record a Look, so whatever
 * affects the picture has to be part of it, apart from the tiles, which report through
 * tilesChanged(). Requests for a snapshot are counted, and answered together when the tiles are
 * there or the wait is over.
 */
#include "desktop/map/map_view.h"

namespace vosa::desktop {
namespace {

constexpr double kMarginScreenWidth = 1080; // margins are given for a screen of so many pixels
constexpr double kDragThreshold = 6;
constexpr double kLargestRadius = 1e6; // Cairo's numbers end not far beyond
constexpr Milliseconds kLongPressTime = 500ms;
constexpr Milliseconds kLongestWaitForTiles = 400ms;

host::Rgba fromArgb(std::uint32_t argb) {
    // The top byte is the alpha: 0x280A6FD6 is red 0x0A, green 0x6F, blue 0xD6 with alpha 0x28.
    return host::Rgba(argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF, argb >> 24);
}

bool isPlace(host::LatLng position) {
    // A longitude that is not a number fails the comparison and is refused too. Finite latitudes
    // beyond the map's edge pass, as project() clamps them.
    return std::isfinite(position.latitude) && std::abs(position.longitude) <= 360;
}

} // namespace

MapView::MapView(ViewStack& stack, const TileStore& tiles, const PositionSource& ownPosition)
    : View(stack, Kind::inlay), tileStore_(tiles), ownPosition_(ownPosition),
      longPress_(stack.scheduler, [this] { held(); }), renderDeadline_(stack.scheduler, [this] { finishRenders(); }) {
    onMapReady.post(stack.events);
}

void MapView::hide() {
    // With no touch left, a long-press alarm that still rings does nothing in held(), and neither
    // does a late move or release.
    touch_.reset();
    close();
}

void MapView::cleanup() {
    hide();
    circles_.clear();
    markers_.clear();
    rendered_.reset();
    // ground() makes a new one at the next use. The viewport, bounds and padding are kept.
    ground_.reset();
}

void MapView::setBounds(Rect bounds) {
    bounds_ = bounds;
    placeChanged();
}

void MapView::setPadding(host::Padding padding) {
    padding_ = padding;
    placeChanged();
}

void MapView::placeChanged() {
    // The focus is the middle of the part that the padding leaves free, so the centre of the map
    // shows there and not in the middle of the view.
    viewport_.focus = unpadded().centre();
    if (waitingFit_)
        setLatLngBounds(*waitingFit_);
    changed();
}

void MapView::setZoom(double level) {
    viewport_.zoomAround(viewport_.focus, level);
    changed();
}

void MapView::setLocation(host::LatLng centre) {
    // A position that is no place leaves the old centre, since a NaN here would stay in the
    // viewport through later pans.
    if (isPlace(centre))
        viewport_.centre = project(centre);
    changed();
}

void MapView::setLatLngBounds(double margin) {
    // With no width yet the margin is remembered, and placeChanged() repeats the fit until there
    // are bounds; a fit with bounds clears it.
    waitingFit_ = bounds_.width > 0 ? std::nullopt : std::optional(margin);
    std::vector<host::LatLng> positions;
    for (const MapMarker* marker : markersFromTheBack())
        positions.push_back(marker->options.position);
    // The margin is scaled by the layout's width, not by the density: 108 is a tenth of 1080 and
    // so a tenth of theme::kWidth on each side.
    const Rect room = inset(unpadded(), margin * theme::kWidth / kMarginScreenWidth);
    viewport_.fit(positions, {room.width, room.height});
    changed();
}

void MapView::setMyLocationEnabled(bool enabled) {
    showsOwnPosition_ = enabled;
    changed();
}

void MapView::render() {
    ground().prepare(viewport_, size());
    // The deadline runs from the first request that is owed; further ones do not put it off.
    if (rendersOwed_++ == 0)
        renderDeadline_.set(kLongestWaitForTiles);
    // Finishing is left to an event even if no tile is missing, so calls that follow render() in
    // the same event still get into the snapshot.
    stack().events.post(guarded([this] { tilesChanged(); }));
}

void MapView::tilesChanged() {
    repaint();
    // Tiles that arrive with no request owed just repaint the view.
    if (rendersOwed_ > 0 && !(ground_ && ground_->isLoading()))
        finishRenders();
}

void MapView::finishRenders() {
    renderDeadline_.cancel();
    // The picture is stored before anyone is told, so that a listener finds it in
    // getRenderBitmap(). Three requests share one snapshot but get three notices. When the
    // deadline leads here, tiles still missing are shown by coarser ones or the grid.
    rendered_ = snapshot();
    for (; rendersOwed_ > 0; --rendersOwed_)
        onRenderFinished.post(stack().events);
}

void MapView::placeCircle(const std::string& id, const host::CircleOptions& options) {
    removeCircle(id);
    // upper_bound puts a circle above those of the same zindex: among 1, 2, 2, 3 a new 2 goes just
    // before the 3. Removing the old one first keeps one circle to an id.
    const auto above = std::ranges::upper_bound(circles_, options.zindex, {}, &host::CircleOptions::zindex);
    circles_.insert(above, options)->id = id;
    changed();
}

void MapView::setCircleLocation(const std::string& id, host::LatLng centre) {
    if (const auto circle = std::ranges::find(circles_, std::optional(id), &host::CircleOptions::id);
        circle != circles_.end())
        circle->centre = centre;
    changed();
}

void MapView::removeCircle(const std::string& id) {
    std::erase_if(circles_, [&](const host::CircleOptions& circle) { return circle.id == id; });
    changed();
}

void MapView::placeMarker(const std::string& id, const host::MarkerOptions& options) {
    markers_.emplace_back(id, options, stack());
    changed();
}

void MapView::setMarkerLocation(const std::string& id, host::LatLng position) {
    if (MapMarker* marker = findMarker(id))
        marker->options.position = position;
    changed();
}

void MapView::removeMarker(const std::string& id) {
    std::erase_if(markers_, [&](const MapMarker& marker) { return marker.id == id; });
    changed();
}

void MapView::setMarkerCustomData(const std::string& id, const std::string& json) {
    // The fixed title makes InfoWindow::of read the text as JSON, whatever title the marker was
    // given.
    if (MapMarker* marker = findMarker(id))
        marker->info = InfoWindow::of("Custominfo", json);
    changed();
}

void MapView::paint(Painter& painter) {
    ground().paint(painter, viewport_, size());
    for (const host::CircleOptions& circle : circles_)
        paintCircle(painter, circle);
    if (showsOwnPosition_)
        paintOwnPosition(painter);

    // Further out, Cairo's numbers would wrap round into view.
    const Rect nearby = inset(area(), -theme::kWidth);
    const auto isNearby = [&](const MapMarker& marker) { return nearby.contains(marker.place(viewport_).centre()); };
    // Later ones cover earlier ones, so this order must agree with markerAt(), which takes the
    // last one hit.
    for (const MapMarker* marker : markersFromTheBack()) {
        if (isNearby(*marker))
            marker->paint(painter, viewport_);
    }
    ground().paintLegend(painter, viewport_, unpadded());
    // The open window comes last, over the legend and all markers. An id whose marker is gone
    // finds nothing and paints nothing.
    if (const MapMarker* marker = findMarker(openInfo_); marker && marker->info && isNearby(*marker))
        marker->info->paint(painter, marker->place(viewport_), size());
}

void MapView::paintCircle(Painter& painter, const host::CircleOptions& circle) const {
    const Point centre = viewport_.toView(circle.centre);
    // The radius is in metres and the stroke in pixels, and both become layout units here.
    const double radius = std::min(circle.radius * viewport_.unitsPerMetre(circle.centre.latitude), kLargestRadius);
    const double stroke = circle.strokewidth / stack().density();
    // Written as a negation so that a NaN radius is refused along with zero and negative ones. The
    // area is widened by radius and stroke, so a circle whose centre is off the view still shows
    // its edge.
    if (!circle.visible || !(radius > 0) || !inset(area(), -radius - stroke).contains(centre))
        return;
    painter.disc(centre, radius, fromArgb(circle.fillcolor));
    painter.ring(centre, radius, fromArgb(circle.strokecolor), stroke);
}

void MapView::paintOwnPosition(Painter& painter) const {
    const auto fix = ownPosition_.fix();
    if (!fix)
        return;
    const host::LatLng position{fix->latitude, fix->longitude};
    paintCircle(painter, {.centre = position, .radius = fix->accuracy, .fillcolor = 0x280A6FD6, .strokewidth = 0});
    // The dot is tested apart from the circle of its accuracy, which may be in view when the dot
    // is not. 12 is the radius of its largest disc.
    if (const Point dot = viewport_.toView(position); inset(area(), -12).contains(dot)) {
        painter.disc(dot, 12, theme::faded(kBlack, 0.12));
        painter.disc(dot, 10.5, theme::kPaper);
        painter.disc(dot, 7.5, theme::kBlue);
    }
}

void MapView::press(Point point) {
    const MapMarker* marker = markerAt(point);
    // A marker that cannot be dragged is left out, so dragging it pans the map. The id is kept
    // rather than a pointer, as the app may remove markers during the touch.
    touch_ = Touch{.start = point, .last = point, .marker = marker && marker->options.draggable ? marker->id : ""};
    longPress_.set(kLongPressTime);
}

void MapView::move(Point point) {
    if (!touch_)
        return;
    // Once past the threshold a touch remains a drag, even if it comes back to its start.
    touch_->dragging |= std::hypot(point.x - touch_->start.x, point.y - touch_->start.y) > kDragThreshold;
    if (!touch_->dragging)
        return;
    // last stays at the start until the drag begins, so no distance is lost: moves to 4 and then 7
    // units shift the map by 7 at once.
    const Point distance = point - std::exchange(touch_->last, point);
    // A marker is shifted by the distance and not set to the point, so it keeps its offset from
    // the finger.
    if (MapMarker* marker = findMarker(touch_->marker))
        marker->options.position = viewport_.toPosition(viewport_.toView(marker->options.position) + distance);
    else
        viewport_.panBy(distance);
    refresh();
}

void MapView::release(Point point) {
    longPress_.cancel();
    // held() takes the touch away, so letting go after a long press does not count as a tap.
    const auto touch = std::exchange(touch_, std::nullopt);
    if (!touch || touch->dragging)
        return;
    const MapMarker* marker = markerAt(point);
    // A tap beside all markers closes the open window.
    openInfo_ = marker ? marker->id : "";
    if (marker)
        onMarkerClicked.post(stack().events, marker->id);
    refresh();
}

void MapView::held() {
    // A drag does not stop the alarm, so it is ruled out here.
    if (touch_ && !touch_->dragging)
        rightClick(std::exchange(touch_, std::nullopt)->start);
}

void MapView::rightClick(Point point) {
    onLongClick.post(stack().events, viewport_.toPosition(point));
}

void MapView::wheel(Point point, double notches) {
    // The place under the pointer stays put, and each notch doubles or halves the scale.
    viewport_.zoomAround(point, viewport_.zoom + notches);
    refresh();
}

MapView::Look MapView::look() const {
    Look look{.bounds = bounds_, .padding = padding_, .viewport = viewport_};
    for (host::CircleOptions circle : circles_) {
        // Without the id, a circle that is removed and given again under another one compares
        // equal.
        circle.id.reset();
        look.circles.push_back(circle);
    }
    for (const MapMarker* marker : markersFromTheBack()) {
        if (marker->id == openInfo_ && marker->info) {
            // The index of the marker about to be added, which stands in for its id.
            look.openMarker = look.markers.size();
            look.openInfo = marker->info;
        }
        look.markers.push_back(marker->look());
    }
    if (const auto fix = showsOwnPosition_ ? ownPosition_.fix() : std::nullopt) {
        look.ownPosition = host::LatLng{fix->latitude, fix->longitude};
        look.ownAccuracy = fix->accuracy;
    }
    return look;
}

// The app sets the map up call by call, and a poll may take a marker away and give it again just as it was, so the
// picture waits for the calls of this event to be done, and is painted again only if they have changed it.
void MapView::changed() {
    // Ten calls in one event post a single settle(), as settling_ stays set until it runs.
    if (!std::exchange(settling_, true))
        stack().events.post(guarded([this] { settle(); }), host::FrameWanted::none);
}

void MapView::settle() {
    settling_ = false;
    // Before the first picture shown_ is empty and so differs from every look.
    if (look() != shown_)
        refresh();
}

void MapView::refresh() {
    // Recording the look here keeps a settle() that is still waiting from painting the same
    // picture twice.
    shown_ = look();
    repaint();
}

MapGround& MapView::ground() {
    if (!ground_)
        ground_.emplace(stack(), tileStore_, [this] { tilesChanged(); });
    return *ground_;
}

Rect MapView::unpadded() const {
    const double density = stack().density();
    // Padding comes in pixels: 48 at a density of 2 takes off 24 units.
    return {padding_.left / density, padding_.top / density, size().width - (padding_.left + padding_.right) / density,
            size().height - (padding_.top + padding_.bottom) / density};
}

MapMarker* MapView::findMarker(const std::string& id) {
    const auto marker = std::ranges::find(markers_, id, &MapMarker::id);
    // The pointer leads into the vector, so it holds only until a marker is added or removed.
    return marker == markers_.end() ? nullptr : &*marker;
}

const MapMarker* MapView::markerAt(Point point) const {
    const MapMarker* front = nullptr;
    for (const MapMarker* marker : markersFromTheBack()) {
        if (marker->hit(viewport_, point))
            front = marker;
    }
    return front;
}

// The further south, the nearer to the viewer.
std::vector<const MapMarker*> MapView::markersFromTheBack() const {
    std::vector<const MapMarker*> shown;
    for (const MapMarker& marker : markers_) {
        // Besides hiding markers, this keeps out NaN latitudes, which would break the ordering
        // that the sort relies on.
        if (marker.options.visible && isPlace(marker.options.position))
            shown.push_back(&marker);
    }
    // The northernmost come first, and markers on the same latitude keep the order in which they
    // were given.
    std::ranges::stable_sort(shown, std::greater(),
                             [](const MapMarker* marker) { return marker->options.position.latitude; });
    return shown;
}

} // namespace vosa::desktop
