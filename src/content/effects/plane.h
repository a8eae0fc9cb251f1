#pragma once

#include "base/geometry.h"
#include "base/result.h"

#include <cstdint>
#include <vector>

namespace vosa::content {

// As the GPU reads it.
struct PlaneData {
    float x = 0, y = 0, z = 0;
    float u = 0, v = 0;
    float angle = 0; // how far it is bent, for the shading
};

// A rectangle from (0, 0) up and to the right, cut into cells of two triangles each. Both go row by row from the
// bottom.
struct Plane {
    // Its indices have 16 bits, which limits the number of cells.
    static constexpr double kMostVertices = 65536;
    static Result<Plane> create(Size size, int rows, int cols);

    // Logs the positions and the triangles as a model file.
    void dumpOBJ() const;

    std::vector<PlaneData> coordinates;
    std::vector<std::uint16_t> indexes;
};

} // namespace vosa::content
