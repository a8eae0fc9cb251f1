// The plan of Kaldaküla, the made-up town on the map. It follows from a few formulas, so it is the same in every run.
#pragma once

#include <string>
#include <vector>

namespace vosa::gateway {

constexpr double kTownLatitude = 59.4;
constexpr double kTownLongitude = 24.7;

// Metres east and north of the town's centre.
struct Spot {
    double x = 0;
    double y = 0;
};

struct Shape {
    std::vector<Spot> points;
    Spot least; // the corners of its bounding box
    Spot most;
};

struct Label {
    enum class Kind { Town, District, Water, Park, Avenue, Street };

    Kind kind;
    std::string text;
    Spot at;
    double angle = 0; // anticlockwise, in radians
};

struct Town {
    std::vector<Shape> fields, woods, blocks, parks, lakes, buildings; // areas
    std::vector<Shape> river, streets, avenues, highways;              // lines
    std::vector<Label> labels;
};

// Laid out at the first call. Safe on any thread.
const Town& town();

// The sea lies north of this.
double coastAt(double x);

} // namespace vosa::gateway
