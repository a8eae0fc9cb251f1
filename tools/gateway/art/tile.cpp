/*
 * Draws one map tile. The painter first works out the scale and where the town's centre falls in
 * this tile's pixels, then lays one layer over another, from bare land to lettering. The plan
 * stays in metres and is converted point by point as outlines are built, so one plan serves all
 * zooms and neighbouring tiles meet. The helpers share one Cairo context, whose current path is
 * hidden state: each layer must leave it empty, or its outlines would be drawn again in the next
 * colour.
 */
#include "gateway/art/tile.h"

#include "gateway/art/picture.h"
#include "gateway/art/town.h"

#include <algorithm>
#include <cmath>

namespace vosa::gateway {
namespace {

constexpr int kTileSize = 256;
constexpr int kDeepestZoom = 20;
constexpr int kBuildingsFromZoom = 15;
constexpr double kEquatorMetres = 40075016.686;
constexpr double kLabelReach = 110; // pixels; a label this near is drawn, so that it goes on across the tile's edge

constexpr Rgb kLand = 0xeef0e4;
constexpr Rgb kField = 0xf3efd8;
constexpr Rgb kWood = 0xd3e6c5;
constexpr Rgb kBlock = 0xf0ede7;
constexpr Rgb kBuiltUp = 0xe8e3da;
constexpr Rgb kPark = 0xc8e6bb;
constexpr Rgb kWater = 0xa6d2ec;
constexpr Rgb kSand = 0xf5ebc9;
constexpr Rgb kBuilding = 0xe0dad0;
constexpr Rgb kBuildingEdge = 0xcfc7ba;

// One class of road: it is drawn from `fromZoom` on, at its true width in metres but no thinner
// than `leastPixels`.
struct Road {
    std::vector<Shape> Town::*pieces;
    int fromZoom;
    double metres;
    double leastPixels;
    Rgb color;
    Rgb edge;
};

// Painted in this order, so where roads cross, the later and larger kind lies on top.
constexpr Road kRoads[] = {
    {&Town::streets, 13, 10, 1.1, 0xffffff, 0xdcd7cd},
    {&Town::avenues, 11, 15, 2, 0xfffbe6, 0xdfd3ad},
    {&Town::highways, 8, 19, 2.8, 0xfde29b, 0xe3bb62},
};

// Both zoom limits are inclusive. The town's name ends at 12, just as the districts begin at 13.
struct Lettering {
    int fromZoom;
    int toZoom;
    double size;
    Rgb color;
};

Lettering letteringOf(Label::Kind kind) {
    switch (kind) {
    case Label::Kind::Town: return {4, 12, 16, 0x3c4043};
    case Label::Kind::District: return {13, 14, 12, 0x6b7280};
    case Label::Kind::Water: return {13, kDeepestZoom, 12, 0x3f7ca6};
    case Label::Kind::Park: return {16, kDeepestZoom, 11, 0x4a7f45};
    case Label::Kind::Avenue: return {15, kDeepestZoom, 11, 0x5f5a50};
    case Label::Kind::Street: break;
    }
    return {16, kDeepestZoom, 10.5, 0x77736b};
}

class TilePainter {
public:
    explicit TilePainter(const TileAddress& address) : zoom_(address.zoom) {
        const double latitude = kTownLatitude * M_PI / 180;
        // The world is 256 pixels wide at zoom 0 and doubles with each zoom: 8388608 pixels at
        // zoom 15.
        const double worldPixels = std::ldexp(kTileSize, address.zoom);
        // Mercator stretches lengths by 1 / cos(latitude). At 59.4 degrees and zoom 15 this gives
        // about 0.41 pixels per metre. The one scale is used for the whole plan.
        pixelsPerMetre_ = worldPixels / (kEquatorMetres * std::cos(latitude));
        // The Mercator position in world pixels, less the tile's upper left corner. It may lie far
        // outside 0 to 256 when the tile shows only the surroundings.
        centre_ = {(0.5 + kTownLongitude / 360) * worldPixels - address.x * double{kTileSize},
                   (0.5 - std::asinh(std::tan(latitude)) / (2 * M_PI)) * worldPixels - address.y * double{kTileSize}};
    }

    std::string paint() {
        picture_.setColor(kLand);
        cairo_paint(cairo_);
        fill(town_.fields, kField);
        fill(town_.woods, kWood);
        fill(town_.blocks, zoom_ < kBuildingsFromZoom ? kBuiltUp : kBlock);
        fill(town_.parks, kPark);
        paintWater();
        if (zoom_ >= kBuildingsFromZoom)
            paintBuildings();
        paintRoads();
        for (const Label& label : town_.labels)
            paintLabel(label);
        return picture_.png();
    }

private:
    Spot toPixels(Spot spot) const {
        // Metres grow northwards but pixels grow downwards, hence the minus for y.
        return {centre_.x + spot.x * pixelsPerMetre_, centre_.y - spot.y * pixelsPerMetre_};
    }

    // Since y is flipped, `low` has the larger y and `high` the smaller, so their y tests are the
    // reverse of those for x.
    bool touches(Spot least, Spot most, double margin) const {
        const Spot low = toPixels(least);
        const Spot high = toPixels(most);
        return high.x > -margin && low.x < kTileSize + margin && low.y > -margin && high.y < kTileSize + margin;
    }

    enum class Ends { Open, Joined };

    void addPath(const std::vector<Shape>& shapes, Ends ends, double margin) {
        for (const Shape& shape : shapes) {
            if (!touches(shape.least, shape.most, margin))
                continue;
            // Without a new sub-path Cairo would draw a line from the previous shape's last point
            // to this one's first.
            cairo_new_sub_path(cairo_);
            for (const Spot point : shape.points)
                cairo_line_to(cairo_, toPixels(point).x, toPixels(point).y);
            if (ends == Ends::Joined)
                cairo_close_path(cairo_);
        }
    }

    // Keeps the path, so that a fill can follow on the same outline. A caller that does not fill
    // must clear it, as stroke() does.
    void strokePath(Rgb color, double width) {
        picture_.setColor(color);
        cairo_set_line_width(cairo_, width);
        cairo_stroke_preserve(cairo_);
    }

    void fillPath(Rgb color) {
        picture_.setColor(color);
        cairo_fill(cairo_);
    }

    void fill(const std::vector<Shape>& shapes, Rgb color) {
        addPath(shapes, Ends::Joined, 1);
        fillPath(color);
    }

    void stroke(const std::vector<Shape>& shapes, Rgb color, double width) {
        addPath(shapes, Ends::Open, width);
        strokePath(color, width);
        cairo_new_path(cairo_);
    }

    // Everything north of a line that runs so many metres inland of the coast.
    void fillSeawards(double inland, Rgb color) {
        // Deep zooms put the coast at pixel positions too large for Cairo's coordinates. Clamping
        // changes nothing visible, as 1024 is well outside the tile: a tile all at sea gets a line
        // below it, one all on land gets an area with no height.
        constexpr double kFar = 4 * kTileSize;
        cairo_move_to(cairo_, -2, -kFar);
        for (int x = -2; x <= kTileSize + 2; x += 2) {
            // Turns the pixel column back into metres to ask for the coast there. Only the y of
            // the result is used, so the x given is 0.
            const double y = toPixels({0, coastAt((x - centre_.x) / pixelsPerMetre_) - inland}).y;
            cairo_line_to(cairo_, x, std::clamp(y, -kFar, kFar));
        }
        cairo_line_to(cairo_, kTileSize + 2, -kFar);
        fillPath(color);
    }

    void paintWater() {
        // The water covers the sand up to the coast and leaves a beach of 55 metres, about 23
        // pixels at zoom 15.
        fillSeawards(55, kSand);
        fillSeawards(0, kWater);
        fill(town_.lakes, kWater);
        if (zoom_ >= 9)
            stroke(town_.river, kWater, std::max(55 * pixelsPerMetre_, 1.2));
    }

    void paintBuildings() {
        addPath(town_.buildings, Ends::Joined, 2);
        // The fill covers the inner half of this line, so 0.7 pixels of edge remain around each
        // building.
        if (zoom_ >= 16)
            strokePath(kBuildingEdge, 1.4);
        fillPath(kBuilding);
    }

    // All edges go under all surfaces, so that roads run into each other.
    void paintRoads() {
        const auto widthOf = [&](const Road& road) {
            // An avenue of 15 metres is about 6 pixels wide at zoom 15, but at zoom 11 it would be
            // 0.4 and gets its least width of 2.
            return std::max(road.metres * pixelsPerMetre_, road.leastPixels);
        };
        for (const Road& road : kRoads) {
            if (zoom_ >= road.fromZoom)
                stroke(town_.*road.pieces, road.edge, widthOf(road) + (zoom_ >= 15 ? 2 : 1));
        }
        for (const Road& road : kRoads) {
            if (zoom_ >= road.fromZoom)
                stroke(town_.*road.pieces, road.color, widthOf(road));
        }
    }

    void paintLabel(const Label& label) {
        const Lettering lettering = letteringOf(label.kind);
        if (zoom_ < lettering.fromZoom || zoom_ > lettering.toZoom || !touches(label.at, label.at, kLabelReach))
            return;
        cairo_save(cairo_);
        cairo_translate(cairo_, toPixels(label.at).x, toPixels(label.at).y);
        // Cairo turns clockwise on a picture whose y grows downwards, while the label's angle is
        // anticlockwise.
        cairo_rotate(cairo_, -label.angle);
        picture_.addText(label.text, lettering.size + (zoom_ >= 17 ? 2 : 0));
        // A halo, stroked first so that the letters then cover its inner half.
        strokePath(label.kind == Label::Kind::Water ? kWater : 0xffffff, 3);
        fillPath(lettering.color);
        cairo_restore(cairo_);
    }

    const Town& town_ = town();
    Picture picture_{kTileSize};
    // Must stay below `picture_`: members are initialised in the order of declaration.
    cairo_t* const cairo_ = picture_.cairo();
    int zoom_;
    double pixelsPerMetre_;
    Spot centre_; // of the town, in this tile's pixels
};

} // namespace

bool TileAddress::exists() const {
    // The zoom is tested first, as a shift by a negative number is undefined. Zoom 3 has the tiles
    // 0 to 7 each way.
    return zoom >= 0 && zoom <= kDeepestZoom && std::min(x, y) >= 0 && std::max(x, y) < 1 << zoom;
}

std::string drawTile(const TileAddress& address) {
    return TilePainter(address).paint();
}

} // namespace vosa::gateway
