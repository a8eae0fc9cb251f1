#include "content/models/model_drawing.h"

#include "content/effects/passes.h"
#include "content/vertex_arrays.h"
#include "host/log.h"
#include "scene/gl/gl_resources.h"

namespace vosa::content {
namespace {

constinit const scene::ShaderSource kModel{
    .vertex = R"(
    attribute vec3 a_Position, a_Normal;
    attribute vec2 a_TexCoord;
    uniform mat4 u_modelView;
    varying vec3 v_normal;
    varying vec2 v_tex_coordinate;
    void main() {
        v_normal = (u_modelView * vec4(a_Normal, 0.0)).xyz;
        v_tex_coordinate = vec2(1.0 - a_TexCoord.x, a_TexCoord.y);
        gl_Position = u_modelView * vec4(a_Position, 1.0);
    })",
    .fragment = R"(
    precision mediump float;
    uniform sampler2D u_texture;
    uniform bool u_useTexture;
    uniform float u_alpha;
    varying vec3 v_normal;
    varying vec2 v_tex_coordinate;
    void main() {
        float light = (v_normal.z > 0.0 ? normalize(v_normal).z : 0.0) + 0.3;
        gl_FragColor = (u_useTexture ? texture2D(u_texture, v_tex_coordinate) : vec4(vec3(light), 1.0)) * u_alpha;
    })",
    .attributes = {"a_Position", "a_Normal", "a_TexCoord"},
    .uniforms = {"u_modelView", "u_texture", "u_useTexture", "u_alpha"},
};

} // namespace

const scene::Program& modelProgram() {
    return scene::GlResources::instance().program(kModel);
}

void logModelProgram() {
    host::log("program = {}", modelProgram().name());
}

void drawModel(const scene::Model& model, const ModelLook& look) {
    glEnable(GL_DEPTH_TEST);
    (look.drawBackside ? glDisable : glEnable)(GL_CULL_FACE);
    glCullFace(GL_BACK);
    scene::setBlending(true);

    const scene::Program& program = useProgram(kModel);
    program.set("u_modelView", look.toClipSpace);
    program.set("u_alpha", look.alpha);
    glUniform1i(program.location("u_useTexture"), look.textured);
    for (const scene::Mesh& mesh : model.meshes) {
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo.name());
        const VertexArrays arrays(program, nullptr, {{"a_Position", 3}, {"a_Normal", 3}, {"a_TexCoord", 2}});
        glDrawArrays(GL_TRIANGLES, 0, 3 * mesh.numTriangles);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
}

} // namespace vosa::content
