#pragma once

#include "content/effects/plane.h"
#include "scene/gl/texture.h"
#include "scene/matrix.h"

#include <optional>

namespace vosa::content {

// The line that a page is turned at. The page stays flat on the side that the normal points to.
struct Curl {
    Point pivotPoint;
    Point curlNormal;
};

// Wraps what lies behind the line round a cylinder, and after half a turn lays it flat over the rest. With no radius or
// no normal nothing bends.
void bend(Plane& plane, const Curl& curl, double radius);

// A textured page that can look as if it were being turned. Its owner animates it by drawing it with another curl.
class PageCurl {
public:
    PageCurl(Plane plane, double curlRadius, std::shared_ptr<scene::Texture> texture)
        : curlRadius(curlRadius), plane_(std::move(plane)), texture_(std::move(texture)) {}

    // The matrix goes all the way from the plane's coordinates to clip space.
    void draw(const scene::Matrix& modelView, const std::optional<Curl>& curl = std::nullopt) const;

    Plane& plane() { return plane_; }
    const Plane& plane() const { return plane_; }
    const std::shared_ptr<scene::Texture>& texture() const { return texture_; }

    double curlRadius;

private:
    Plane plane_;
    std::shared_ptr<scene::Texture> texture_;
};

} // namespace vosa::content
