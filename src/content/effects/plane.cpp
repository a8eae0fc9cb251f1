#include "content/effects/plane.h"

#include "host/log.h"

namespace vosa::content {
Result<Plane> Plane::create(Size size, int rows, int cols) {
    if (rows < 1 || cols < 1 || (rows + 1.0) * (cols + 1.0) > kMostVertices)
        return failure("A plane cannot have {} rows and {} columns", rows, cols);

    Plane plane;
    for (int row = 0; row <= rows; ++row) {
        for (int col = 0; col <= cols; ++col) {
            plane.coordinates.push_back({.x = static_cast<float>(col * size.width / cols),
                                         .y = static_cast<float>(row * size.height / rows),
                                         .u = static_cast<float>(col) / static_cast<float>(cols),
                                         .v = static_cast<float>(row) / static_cast<float>(rows)});
            if (row == rows || col == cols)
                continue;
            const int lower = row * (cols + 1) + col;
            const int upper = lower + cols + 1;
            for (const int corner : {lower, lower + 1, upper, lower + 1, upper + 1, upper})
                plane.indexes.push_back(static_cast<std::uint16_t>(corner));
        }
    }
    return plane;
}

void Plane::dumpOBJ() const {
    for (const PlaneData& vertex : coordinates)
        host::log("v {:.14g} {:.14g} {:.14g}", double{vertex.x}, double{vertex.y}, double{vertex.z});
    host::log("");
    for (std::size_t i = 0; i + 2 < indexes.size(); i += 3)
        host::log("f {} {} {}", indexes[i] + 1, indexes[i + 1] + 1, indexes[i + 2] + 1);
}

} // namespace vosa::content
