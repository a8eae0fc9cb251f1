#pragma once

#include "base/geometry.h"
#include "scene/matrix.h"

#include <memory>

namespace vosa::scene {

// A perspective view in which the plane z = 0 shows exactly `size` layout units.
struct Camera {
    double near = 0;
    double far = 0;
    Size size;
    Matrix projectionMatrix;
    Matrix viewMatrix;
    double translateScale = 0; // half of that plane's width, in world units
};

std::shared_ptr<const Camera> createProjectionAndView(Size size, double near, double far);

} // namespace vosa::scene
