/*
 * Computes the town plan. Country, water and highways come first, then a walk over the cells of
 * the grid adds blocks, buildings, streets and their names. The steps do not read each other's
 * output: they ask the same pure functions for the bend of the grid, the line of river and coast,
 * and the use of a cell. That is why a street can ask about a neighbouring block before that block
 * has been laid, and why changing one formula moves everything that depends on it.
 */
#include "gateway/art/town.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vosa::gateway {
namespace {

// The streets form a bent grid: `u` counts blocks eastwards and `v` northwards.
constexpr double kBlockWidth = 130;
constexpr double kBlockHeight = 100;
constexpr double kGridTurn = 0.2;
// In blocks. 28 rows of 100 metres reach 2800 metres, past the farthest edge that useOf() allows
// the town, 2550.
constexpr int kGridReach = 28;
constexpr int kAvenueEvery = 5;
constexpr int kHighwayReach = 400;

constexpr double kCountryReach = 40000;
constexpr double kCountryStep = 1100;
constexpr Spot kLake{-1050, -820};
constexpr double kLakeRadius = 230;

constexpr std::array kStreetNames{"Kase",   "Tamme",  "Pärna", "Vahtra", "Kuuse", "Männi",   "Kalda", "Sadama",
                                  "Kooli",  "Turu",   "Aia",   "Lille",  "Veski", "Allika",  "Põllu", "Metsa",
                                  "Kajaka", "Luige",  "Purje", "Ankru",  "Roosi", "Kadaka",  "Tähe",  "Päikese",
                                  "Tuule",  "Vaikne", "Õuna",  "Kirsi",  "Marja", "Pihlaka", "Niidu"};
constexpr std::array kParkNames{"Laulu park", "Tiigi park", "Roosiaed", "Linnapark", "Tammik", "Laste park"};

// A fixed number from 0 to 1 for each place and purpose.
double chance(int a, int b, int purpose) {
    // The casts to unsigned let negative places wrap in a defined way. Each use has its own
    // purpose number, as two draws with equal arguments would be equal.
    auto bits = static_cast<std::uint32_t>(a) * 73856093u ^ static_cast<std::uint32_t>(b) * 19349663u ^
                static_cast<std::uint32_t>(purpose) * 83492791u;
    bits = (bits ^ bits >> 16) * 0x7feb352du;
    bits = (bits ^ bits >> 15) * 0x846ca68bu;
    // Dividing by 2 to the power of 32 keeps the result below 1, so `2 * chance` cut to an int is
    // 0 or 1.
    return (bits ^ bits >> 16) / 4294967296.0;
}

const char* nameAt(const auto& names, int index) {
    const int count = static_cast<int>(names.size());
    // The remainder of a negative number is negative in C++, so the count is added: index -1 of 6
    // names gives 5, the last.
    return names[(index % count + count) % count];
}

// Bends the grid by up to 40 and 45 metres, then turns it anticlockwise by 0.2 radians. Fractions
// give places within a block, and (0, 0) stays the town's centre.
Spot onGrid(double u, double v) {
    const double x = u * kBlockWidth + 40 * std::sin(v * 0.23);
    const double y = v * kBlockHeight + 45 * std::sin(u * 0.2);
    return {x * std::cos(kGridTurn) - y * std::sin(kGridTurn), x * std::sin(kGridTurn) + y * std::cos(kGridTurn)};
}

// The river's x at this y, in metres. At y = 0 it is about 670, so the river passes east of the
// centre.
double riverAt(double y) {
    return 620 + 170 * std::sin(y / 430) + 60 * std::sin(y / 170 + 1) + 900 * std::sin(y / 7000);
}

// Needs at least one point. The extremes are copies, so they outlast the move of the points.
Shape shapeOf(std::vector<Spot> points) {
    const auto [west, east] = std::ranges::minmax(points, {}, &Spot::x);
    const auto [south, north] = std::ranges::minmax(points, {}, &Spot::y);
    return {.points = std::move(points), .least = {west.x, south.y}, .most = {east.x, north.y}};
}

// Width and height are in blocks. Each corner is bent by itself, so plots that share a corner on
// the grid meet exactly.
Shape plot(double u, double v, double width, double height) {
    return shapeOf({onGrid(u, v), onGrid(u + width, v), onGrid(u + width, v + height), onGrid(u, v + height)});
}

Shape blob(Spot centre, double radius, double twist) {
    constexpr int kCorners = 72;
    std::vector<Spot> points;
    for (int i = 0; i < kCorners; ++i) {
        const double angle = 2 * M_PI * i / kCorners;
        // The waves make the reach vary between 0.66 and 1.34 of the radius at the most. They have
        // whole periods in a full turn, so the outline closes without a step.
        const double reach = radius * (1 + 0.2 * std::sin(2 * angle + twist) + 0.1 * std::sin(3 * angle + 3 * twist) +
                                       0.04 * std::sin(7 * angle + twist));
        points.push_back({centre.x + reach * std::cos(angle), centre.y + reach * std::sin(angle)});
    }
    return shapeOf(std::move(points));
}

// Green and Park are both drawn as parks, but only Park gets a name.
enum class Use { Country, Green, Park, Houses, Centre };

// Judges a block by its middle; the first rule that fits wins. Thus a block near the river is
// Green even if chance would have made it a Park.
Use useOf(int u, int v) {
    const Spot at = onGrid(u + 0.5, v + 0.5);
    const double distance = std::hypot(at.x, at.y);
    const double bearing = std::atan2(at.y, at.x);
    // The two waves let the town's edge vary between 1750 and 2550 metres from the centre.
    if (distance > 2150 + 260 * std::sin(3 * bearing) + 140 * std::sin(7 * bearing) || at.y > coastAt(at.x) - 190)
        return Use::Country;
    if (std::abs(at.x - riverAt(at.y)) < 135 || std::hypot(at.x - kLake.x, at.y - kLake.y) < kLakeRadius + 170)
        return Use::Green;
    if (chance(u, v, 1) < 0.055)
        return Use::Park;
    // The limit is drawn anew for each block, between 520 and 870 metres, so that centre and
    // houses mingle there.
    return distance < 520 + 350 * chance(u, v, 2) ? Use::Centre : Use::Houses;
}

bool isBuilt(Use use) {
    return use == Use::Houses || use == Use::Centre;
}

// A row along the block's southern street and one along its northern.
void addBuildings(Town& town, int u, int v, Use use) {
    constexpr double kMargin = 0.12;
    const int count = use == Use::Centre ? 2 + static_cast<int>(2 * chance(u, v, 3)) : 4;
    // The part of the block's width for one building: with 4 houses a row 0.76 / 4 = 0.19, or
    // about 25 metres.
    const double lot = (1 - 2 * kMargin) / count;
    for (int i = 0; i < 2 * count; ++i) {
        const double luck = chance(u, v, 10 + i);
        const double size = chance(u, v, 30 + i);
        if (luck < 0.1)
            continue;
        // Below the full lot for any luck, so neighbours in a row stay apart.
        const double width = lot * (use == Use::Centre ? 0.8 + 0.12 * luck : 0.48 + 0.28 * luck);
        // At most 0.32 in the centre: the southern row then ends at 0.48 and the northern begins
        // at 0.52 of the block.
        const double depth = use == Use::Centre ? 0.18 + 0.14 * size : 0.11 + 0.08 * size;
        const double west = u + kMargin + lot * (i % count) + (lot - width) / 2;
        town.buildings.push_back(plot(west, i < count ? v + 0.16 : v + 0.84 - depth, width, depth));
    }
}

void addBlock(Town& town, int u, int v) {
    const Use use = useOf(u, v);
    if (use == Use::Country)
        return;
    (isBuilt(use) ? town.blocks : town.parks).push_back(plot(u, v, 1, 1));
    if (isBuilt(use))
        addBuildings(town, u, v, use);
    if (use == Use::Park)
        town.labels.push_back({Label::Kind::Park, nameAt(kParkNames, u + 2 * v), onGrid(u + 0.5, v + 0.5)});
}

// One block's length of street, from the crossing (u, v) to (u + du, v + dv).
void addStreet(Town& town, int u, int v, int du, int dv) {
    // `line` is the number of the street itself, `along` the position on it.
    const int line = du ? v : u;
    const int along = du ? u : v;
    // The block north of an eastward street, or east of a northward one. `right` is the block on
    // the other side.
    const Use left = useOf(u, v);
    const Use right = useOf(u - dv, v - du);
    const bool avenue = line % kAvenueEvery == 0;
    const Spot from = onGrid(u, v);
    const Spot to = onGrid(u + du, v + dv);
    const Spot middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
    // Eastward avenues go on through the green belt along the river, where no built block would
    // justify them.
    const bool bridge = avenue && du && left != Use::Country && std::abs(middle.x - riverAt(middle.y)) < 300;
    if (line != 0 && !bridge && !isBuilt(left) && !isBuilt(right))
        return;
    if (line == 0 && left == Use::Country)
        return;
    if (line != 0)
        (avenue ? town.avenues : town.streets).push_back(shapeOf({from, to}));
    // An avenue is named halfway between two others, where the names cannot collide.
    if (avenue ? (along - kAvenueEvery / 2) % kAvenueEvery != 0 : (along + 2 * line) % 4 != 0)
        return;
    // Only some pieces get here: on avenues those that start at 2, 7 or -3, on other streets every
    // fourth, shifted by two from line to line. Northward pieces point at about 101 degrees;
    // taking off half a turn keeps their text from standing upside down.
    double angle = std::atan2(to.y - from.y, to.x - from.x);
    if (angle > M_PI / 2)
        angle -= M_PI;
    // Northward lines step through the names by 3. As 3 does not divide the 31 names, 31 lines in
    // a row have different ones.
    const std::string name = nameAt(kStreetNames, du ? line : 15 - 3 * line);
    town.labels.push_back(avenue ? Label{Label::Kind::Avenue, name + (du ? " puiestee" : " tee"), middle, angle}
                                 : Label{Label::Kind::Street, name + (du ? " tn" : " põik"), middle, angle});
}

// Two roads along the grid's zero lines, 400 blocks each way. The bend starts at block 16 with no
// kink, as both its offset and its slope are 0 there; at block 26 it is 1.5 blocks south.
void addHighways(Town& town) {
    for (int i = -kHighwayReach; i < kHighwayReach; ++i) {
        // East of the town the road leaves the grid, which would lead it into the sea.
        const auto eastWest = [](int u) { return onGrid(u, u > 16 ? -0.3 * (u - 16) * (u - 16) / (u - 6.0) : 0); };
        for (const Shape& piece :
             {shapeOf({eastWest(i), eastWest(i + 1)}), shapeOf({onGrid(0, i), onGrid(0, i + 1)})}) {
            // Leaves out pieces that come within 120 metres of the coast, so the northward road
            // ends before the sea.
            if (piece.most.y < coastAt(piece.most.x) - 120)
                town.highways.push_back(piece);
        }
    }
}

void addCountry(Town& town) {
    const int reach = static_cast<int>(kCountryReach / kCountryStep);
    for (int i = -reach; i <= reach; ++i) {
        // One candidate for each square of 1100 metres, moved at random within it. Northwards a
        // quarter of the reach will do, as the sea lies there.
        for (int j = -reach; j <= reach / 4; ++j) {
            const Spot at{(i + chance(i, j, 50)) * kCountryStep, (j + chance(i, j, 51)) * kCountryStep};
            const double distance = std::hypot(at.x, at.y);
            const double kind = chance(i, j, 52);
            const double radius = 300 + 450 * chance(i, j, 53);
            // Keeps the patches off the town and lets them thin out between 20 and 40 kilometres.
            if (distance < 2300 || distance > kCountryReach * (0.5 + 0.5 * chance(i, j, 54)))
                continue;
            // Half of the candidates become woods, three tenths fields, and the rest stay bare
            // land.
            if (kind < 0.8)
                (kind < 0.5 ? town.woods : town.fields).push_back(blob(at, radius, 40 * kind));
        }
    }
}

void addWater(Town& town) {
    constexpr double kStep = 25;
    // Runs 100 metres past the coast, so that no gap shows at the mouth. Short pieces with boxes
    // of their own let a tile skip those it does not touch.
    for (double y = -kCountryReach; y < coastAt(riverAt(y)) + 100; y += kStep)
        town.river.push_back(shapeOf({{riverAt(y), y}, {riverAt(y + kStep), y + kStep}}));
    town.lakes.push_back(blob(kLake, kLakeRadius, 1));
}

Town layOut() {
    using Kind = Label::Kind;
    Town town;
    addCountry(town);
    addWater(town);
    addHighways(town);
    // Each cell adds the streets on its southern and western sides; the other two belong to its
    // neighbours. So no piece is laid twice.
    for (int u = -kGridReach; u <= kGridReach; ++u) {
        for (int v = -kGridReach; v <= kGridReach; ++v) {
            addBlock(town, u, v);
            addStreet(town, u, v, 1, 0);
            addStreet(town, u, v, 0, 1);
        }
    }
    town.labels.insert(town.labels.end(), {{Kind::Town, "Kaldaküla", {0, 0}},
                                           {Kind::District, "KESKLINN", {-120, 260}},
                                           {Kind::District, "SADAMA", {-700, 1150}},
                                           {Kind::District, "ÜLEJÕE", {1400, -150}},
                                           {Kind::District, "AEDLINN", {-100, -1350}},
                                           {Kind::District, "MÄNNIKU", {-1500, 200}},
                                           {Kind::Water, "Luigejärv", kLake},
                                           {Kind::Water, "Kalda laht", {100, coastAt(100) + 550}}});
    return town;
}

} // namespace

const Town& town() {
    // C++ initialises a local static once, even if several threads come at the same time; the
    // others wait.
    static const Town laidOut = layOut();
    return laidOut;
}

// The last two terms are never negative, so the coast stays at least 1475 metres north of the
// centre. At x = 0 it is at about 1545.
double coastAt(double x) {
    return 1750 + 220 * std::sin(x / 700 - 1.2) + 55 * std::sin(x / 210) + 1500 * (1 - std::cos(x / 4200)) +
           30000 * (1 - std::cos(x / 90000));
}

} // namespace vosa::gateway
