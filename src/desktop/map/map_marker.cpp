/*
 * Places, paints and hit-tests one marker. The constructor settles its picture and its size in
 * layout units; place() then derives the unrotated rectangle from the viewport, and both hit() and
 * paint() build on that, each dealing with the rotation about the marker's position in its own
 * way.
 */
#include "desktop/map/map_marker.h"

#include "desktop/views/view_stack.h"

#include <numbers>

namespace vosa::desktop {
namespace {

constexpr Size kPinSize{28, 40};
constexpr double kRadiansPerDegree = std::numbers::pi / 180;

void paintPin(Painter& painter, Rect place) {
    const double radius = place.width / 2;
    const Point head{place.centre().x, place.y + radius};
    // For the pin's 28 by 40 these points lie on the rim where lines from the tip touch the
    // circle, 14 / 26 being about 0.54, so the outline has no kink.
    const Point shoulder{0.84 * radius, 0.54 * radius};
    painter.disc(head, radius, theme::kOrange);
    painter.polygon({head + shoulder, {head.x, place.bottom()}, head + Point{-shoulder.x, shoulder.y}}, theme::kOrange);
    painter.disc(head, 0.4 * radius, theme::kPaper);
}

} // namespace

MapMarker::MapMarker(std::string markerId, const host::MarkerOptions& given, const ViewStack& stack)
    : id(std::move(markerId)), options(given), info(InfoWindow::of(given.title, given.snippet)), size_(kPinSize),
      stack_(&stack) {
    // The pointer is taken out of the stored options, so that nothing here refers to the app's
    // bitmap after construction.
    if (const host::Bitmap* icon = std::exchange(options.icon, nullptr)) {
        icon_ = toSurface(*icon);
        const auto pixels = icon->bytes();
        // The width is mixed in because the same bytes can make pictures of different shapes.
        iconDigest_ = std::hash<std::string_view>()({reinterpret_cast<const char*>(pixels.data()), pixels.size()}) ^
                      std::hash<int>()(icon->width());
        // A window of a few pixels draws an icon at a pixel or so, whose size says nothing of the one it stands for.
        size_ = given.size.width > 0 && given.size.height > 0
                    ? given.size
                    : Size{icon->width() / stack.density(), icon->height() / stack.density()};
    }
}

MapMarker::Look MapMarker::look() const {
    return {options.position, options.anchor, size_, options.rotation, options.alpha, iconDigest_};
}

Rect MapMarker::place(const Viewport& viewport) const {
    const Point at = viewport.toView(options.position);
    const double density = stack_->density();
    const auto onPixel = [density](double length) { return std::round(length * density) / density; };
    // The anchor is a fraction of the size: (0.5, 1) puts the middle of the bottom edge on the
    // position.
    return {onPixel(at.x - options.anchor.x * size_.width), onPixel(at.y - options.anchor.y * size_.height),
            size_.width, size_.height};
}

bool MapMarker::hit(const Viewport& viewport, Point point) const {
    const Point at = viewport.toView(options.position);
    cairo_matrix_t unturn;
    cairo_matrix_init_rotate(&unturn, -options.rotation * kRadiansPerDegree);
    Point offset = point - at;
    // Turning the point back about the position lets the unrotated rectangle be tested instead of
    // a turned one.
    cairo_matrix_transform_distance(&unturn, &offset.x, &offset.y);
    return options.visible && place(viewport).contains(at + offset);
}

void MapMarker::paint(Painter& painter, const Viewport& viewport) const {
    const Point at = viewport.toView(options.position);
    painter.isolated([&](cairo_t* cairo) {
        cairo_translate(cairo, at.x, at.y);
        cairo_rotate(cairo, options.rotation * kRadiansPerDegree);
        cairo_translate(cairo, -at.x, -at.y);
        painter.clipped(place(viewport), [&] {
            // The picture is finished in a group and faded as a whole, or the overlapping parts of
            // a pin would show through each other.
            cairo_push_group(cairo);
            if (icon_)
                painter.cover(place(viewport), icon_.get());
            else
                paintPin(painter, place(viewport));
            cairo_pop_group_to_source(cairo);
            cairo_paint_with_alpha(cairo, options.alpha);
        });
    });
}

} // namespace vosa::desktop
