#include "content/effects/pagecurl.h"

#include "content/effects/passes.h"
#include "content/vertex_arrays.h"

#include <algorithm>
#include <numbers>
#include <span>

namespace vosa::content {
namespace {

constinit const scene::ShaderSource kPage{
    .vertex = R"(
    attribute vec3 a_position;
    attribute vec2 a_tex_coordinate;
    attribute float a_angle;
    uniform mat4 u_model_view_projection;
    varying vec2 v_tex_coordinate;
    varying float v_angle;
    void main() {
        v_tex_coordinate = a_tex_coordinate;
        v_angle = a_angle;
        gl_Position = u_model_view_projection * vec4(a_position, 1.0);
    })",
    .fragment = R"(
    precision mediump float;
    uniform sampler2D u_texture;
    varying vec2 v_tex_coordinate;
    varying float v_angle;
    void main() {
        vec4 color = texture2D(u_texture, v_tex_coordinate);
        gl_FragColor = vec4(color.rgb * min(abs(cos(v_angle)) + 0.3, 1.0), color.a);
    })",
    .attributes = {"a_position", "a_tex_coordinate", "a_angle"},
    .uniforms = {"u_texture", "u_model_view_projection"},
};

} // namespace

void bend(Plane& plane, const Curl& curl, double radius) {
    const double length = std::hypot(curl.curlNormal.x, curl.curlNormal.y);
    if (!(radius > 0 && length > 0))
        return;
    const Point normal = curl.curlNormal * (1 / length);

    for (PlaneData& vertex : plane.coordinates) {
        const double behind = (curl.pivotPoint.x - vertex.x) * normal.x + (curl.pivotPoint.y - vertex.y) * normal.y;
        if (behind < 0)
            continue;
        const double angle = std::min(behind / radius, std::numbers::pi);
        const double foldedBack = behind - angle * radius;
        const double shift = behind - radius * std::sin(angle) + foldedBack;
        vertex.x += static_cast<float>(shift * normal.x);
        vertex.y += static_cast<float>(shift * normal.y);
        vertex.z = static_cast<float>((1 - std::cos(angle)) * radius);
        vertex.angle = static_cast<float>(angle);
    }
}

void PageCurl::draw(const scene::Matrix& modelView, const std::optional<Curl>& curl) const {
    Plane page = plane_;
    if (curl)
        bend(page, *curl, curlRadius);

    // Its owner may have written any index: a triangle with a corner that the page does not have is left out, as the
    // driver would read past the vertices for it.
    const std::size_t vertices = page.coordinates.size();
    const auto beyond = [vertices](std::uint16_t index) { return index >= vertices; };
    if (std::ranges::any_of(page.indexes, beyond)) {
        std::vector<std::uint16_t> kept;
        for (std::size_t corner = 0; corner + 3 <= page.indexes.size(); corner += 3) {
            const auto triangle = std::span(page.indexes).subspan(corner, 3);
            if (std::ranges::none_of(triangle, beyond))
                kept.insert(kept.end(), triangle.begin(), triangle.end());
        }
        page.indexes = std::move(kept);
    }

    const scene::Program& program = useProgram(kPage);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    program.set("u_model_view_projection", modelView);
    // A page made without a picture is drawn with none.
    if (texture_)
        texture_->bind();
    else
        glBindTexture(GL_TEXTURE_2D, 0);
    const VertexArrays arrays(program, page.coordinates.data(),
                              {{"a_position", 3}, {"a_tex_coordinate", 2}, {"a_angle", 1}});
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(page.indexes.size()), GL_UNSIGNED_SHORT, page.indexes.data());
}

} // namespace vosa::content
