/*
 * Links a program, looks up its listed names once, and answers from that list afterwards. A listed
 * name that GL cannot find fails the load. A name that was not listed gives -1, which the
 * glUniform calls silently ignore.
 */
#include "scene/gl/program.h"

#include <algorithm>

namespace vosa::scene {
namespace {

// Each row is x, y and then the texture's x, y. The order of the rows lets a strip of four
// vertices cover the square with two triangles.
constexpr GLfloat kUnitQuad[4][4] = {{-1, -1, 0, 0}, {1, -1, 1, 0}, {-1, 1, 0, 1}, {1, 1, 1, 1}};

void pointAttribute(GLint location, const GLfloat* first) {
    // A program such as kSolid has no texture coordinate; -1 cast to unsigned would be an invalid
    // index.
    if (location < 0)
        return;
    glEnableVertexAttribArray(static_cast<GLuint>(location));
    // `first` is an address in client memory, which holds only while no buffer is bound to
    // GL_ARRAY_BUFFER; otherwise GL would take it as an offset.
    glVertexAttribPointer(static_cast<GLuint>(location), 2, GL_FLOAT, GL_FALSE, sizeof kUnitQuad[0], first);
}

} // namespace

Result<Program> Program::loadProgram(const ShaderSource& source) {
    auto handle = createProgram(source.vertex, source.fragment);
    if (!handle)
        return failure(handle);

    Program program(std::move(*handle));
    const auto isMissing = [&program](std::string_view name, auto lookUp) {
        // The name arrays have a fixed size, and their unused slots are empty.
        if (name.empty())
            return false;
        // The copy supplies the terminating zero that GL needs. The list keeps only the view, so
        // the source's text must outlive the program.
        return program.locations_.emplace_back(name, lookUp(program.handle_.name(), std::string(name).c_str())).second <
               0;
    };
    for (const std::string_view name : source.attributes) {
        if (isMissing(name, glGetAttribLocation))
            return failure("Attribute not found: {}", name);
    }
    for (const std::string_view name : source.uniforms) {
        if (isMissing(name, glGetUniformLocation))
            return failure("Uniform not found: {}", name);
    }
    return program;
}

GLint Program::location(std::string_view name) const {
    const auto found = std::ranges::find(locations_, name, &std::pair<std::string_view, GLint>::first);
    return found == locations_.end() ? -1 : found->second;
}

void Program::set(std::string_view uniform, double value) const {
    glUniform1f(location(uniform), static_cast<GLfloat>(value));
}

void Program::set(std::string_view uniform, Color color, double alpha) const {
    const glm::vec4 value(color.red, color.green, color.blue, alpha);
    glUniform4fv(location(uniform), 1, &value[0]);
}

void Program::set(std::string_view uniform, const Matrix& matrix) const {
    const Mat4 value(matrix);
    glUniformMatrix4fv(location(uniform), 1, GL_FALSE, &value[0][0]);
}

void Program::setSampler(std::string_view uniform, int unit) const {
    glUniform1i(location(uniform), unit);
}

void drawQuad(const Program& program) {
    pointAttribute(program.location("a_position"), &kUnitQuad[0][0]);
    pointAttribute(program.location("a_tex_coordinate"), &kUnitQuad[0][2]);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

} // namespace vosa::scene
