/*
 * Paints the ground of the map, and the scale bar and credit that go over everything. A view is
 * cut into tiles, each with a name and a place; the names go to the picture cache, and each place
 * is then filled with its picture, a part of a coarser one, or a grid. paint() notes whether any
 * tile picture was used and paintLegend() reads that note, so the legend has to come after the
 * ground.
 */
#include "desktop/map/map_ground.h"

namespace vosa::desktop {
namespace {

constexpr host::Rgba kGround = rgb(0xEFECE6);
constexpr host::Rgba kGridLine = rgb(0xDDD8CF);
constexpr int kGridLinesPerTile = 4;
constexpr int kMostLevelsAbove = 5;

constexpr double kLongestBar = 120;
constexpr double kLegendHeight = 20;
constexpr TextStyle kLegendStyle{.size = 13, .color = theme::kPlum, .align = Align::centre};
constexpr host::Rgba kLegendGround = theme::faded(theme::kPaper, 0.75);

// The largest of 1, 2, 5, 10, 20, ... that is no more than the given length.
double roundLength(double atMost) {
    // For 342 the power is 100, and as 342 lies between 200 and 500 the result is 200. The length
    // must be above zero for the logarithm to be finite.
    const double power = std::pow(10, std::floor(std::log10(atMost)));
    return power * (atMost >= 5 * power ? 5 : atMost >= 2 * power ? 2 : 1);
}

void paintGrid(Painter& painter, Rect place) {
    // The right and bottom edges get no line, as the neighbouring tiles draw theirs there. A place
    // 200 wide has lines at 0, 50, 100 and 150.
    for (int line = 0; line < kGridLinesPerTile; ++line) {
        const double offset = std::round(place.width * line / kGridLinesPerTile);
        painter.fill({place.x + offset, place.y, 1, place.height}, kGridLine);
        painter.fill({place.x, place.y + offset, place.width, 1}, kGridLine);
    }
}

} // namespace

MapGround::MapGround(ViewStack& stack, const TileStore& store, Callback<void()> changed)
    : stack_(stack), attribution_(store.attribution) {
    // With no address tiles_ stays empty, which makes paint() use the grid everywhere.
    if (store.address.empty())
        return;
    // bind_front holds its own copy of the store, so loading does not depend on the caller's.
    tiles_.emplace(stack.events, stack.scheduler, std::bind_front(&TileStore::load, store));
    tiles_->changed = std::move(changed);
}

void MapGround::prepare(const Viewport& viewport, Size size) {
    if (!tiles_)
        return;
    std::vector<std::string> names;
    for (const Tile& tile : tilesOf(viewport, size))
        names.push_back(tile.name());
    tiles_->want(names);
}

void MapGround::paint(Painter& painter, const Viewport& viewport, Size size) {
    prepare(viewport, size);
    painter.fill(inset({0, 0, size.width, size.height}, -1), kGround);
    showsTiles_ = false;
    for (const Tile& tile : tilesOf(viewport, size)) {
        if (tiles_ && paintTile(painter, tile))
            showsTiles_ = true;
        else
            paintGrid(painter, tile.place);
    }
}

void MapGround::paintLegend(Painter& painter, const Viewport& viewport, Rect area) const {
    const double unitsPerMetre = viewport.unitsPerMetre(unproject(viewport.centre).latitude);
    // At 0.35 units to the metre the limit is 342 m, which gives a bar of 200 m, 70 units wide.
    const double metres = roundLength(kLongestBar / unitsPerMetre);
    const Rect bar{area.x + 14, area.bottom() - 12 - kLegendHeight, std::round(metres * unitsPerMetre), kLegendHeight};
    painter.fill(bar, kLegendGround);
    painter.line(
        {{bar.x, bar.centre().y}, {bar.x, bar.bottom()}, {bar.right(), bar.bottom()}, {bar.right(), bar.centre().y}},
        theme::kPlum, 2);
    painter.label(bar, metres < 1000 ? fmt::format("{:g} m", metres) : fmt::format("{:g} km", metres / 1000),
                  kLegendStyle);

    if (showsTiles_ && !attribution_.empty()) {
        const double width = std::min(painter.widthOf(attribution_, kLegendStyle) + 16, area.right() - bar.right() - 8);
        const Rect credit{area.right() - width, area.bottom() - kLegendHeight, width, kLegendHeight};
        painter.fill(credit, kLegendGround);
        painter.label(credit, attribution_, kLegendStyle);
    }
}

std::string MapGround::Tile::name(int above) const {
    return fmt::format("{}/{}/{}", zoom - above, x >> above, y >> above);
}

std::vector<MapGround::Tile> MapGround::tilesOf(const Viewport& viewport, Size size) const {
    // A dense screen takes the tiles of a deeper level, so that they are sharp.
    const double density = stack_.density();
    // Zoom 15 at a density of 2 takes level 16, whose tiles are laid out at half the size in
    // layout units.
    const int level = std::clamp<int>(std::lround(viewport.zoom + std::log2(density)), 0, Viewport::kMostZoom);
    const int count = 1 << level;
    const double side = viewport.worldSize() / count;
    const Point origin = viewport.focus - viewport.centre * viewport.worldSize();

    // Edges lie on whole pixels, or there would be seams.
    const auto edge = [&](double start, int index) { return std::round((start + index * side) * density) / density; };
    const auto indexAt = [&](double start, double at) { return static_cast<int>(std::floor((at - start) / side)); };

    std::vector<Tile> tiles;
    for (int y = std::max(indexAt(origin.y, 0), 0); y <= std::min(indexAt(origin.y, size.height), count - 1); ++y) {
        for (int x = indexAt(origin.x, 0); x <= indexAt(origin.x, size.width); ++x) {
            const Point corner{edge(origin.x, x), edge(origin.y, y)};
            // The world repeats sideways, so with 4 tiles across column -1 is column 3; rows do
            // not repeat and are cut off above. Sizes are differences of rounded edges, so
            // neighbours meet exactly even if one is a pixel wider.
            tiles.push_back({level,
                             (x % count + count) % count,
                             y,
                             {corner.x, corner.y, edge(origin.x, x + 1) - corner.x, edge(origin.y, y + 1) - corner.y}});
        }
    }
    return tiles;
}

// Until a tile has come, its part of one from a level above stands in for it.
bool MapGround::paintTile(Painter& painter, const Tile& tile) {
    // Each level up halves x and y. Column 13 seen from two levels above is column 3, drawn 4
    // places wide and moved left by 13 % 4 = 1 place, and the clip keeps just this tile's part.
    // The caller checks that tiles_ is there.
    for (int above = 0; above <= std::min(kMostLevelsAbove, tile.zoom); ++above) {
        cairo_surface_t* picture = tiles_->find(tile.name(above));
        if (!picture)
            continue;
        const int across = 1 << above;
        const Rect& place = tile.place;
        painter.clipped(place, [&] {
            painter.cover({place.x - tile.x % across * place.width, place.y - tile.y % across * place.height,
                           place.width * across, place.height * across},
                          picture);
        });
        return true;
    }
    return false;
}

} // namespace vosa::desktop
