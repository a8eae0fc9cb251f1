/*
 * Builds a camera whose eye stands (far - near) / 2 away from the plane z = 0.
 */
#include "scene/camera.h"

namespace vosa::scene {

std::shared_ptr<const Camera> createProjectionAndView(Size size, double near, double far) {
    const double distance = (far - near) / 2;
    Matrix view = identity();
    translate(view, 0, 0, -distance);
    // The near plane reaches 1 to each side, so by similar triangles z = 0 reaches distance /
    // near: for near 1 and far 11, 5 / 1 = 5.
    return std::make_shared<Camera>(near, far, size, createProjection(1, size.height / size.width, near, far), view,
                                    distance / near);
}

} // namespace vosa::scene
