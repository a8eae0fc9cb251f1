#pragma once

#include "base/color.h"
#include "scene/gl/glib.h"
#include "scene/matrix.h"

#include <array>
#include <vector>

namespace vosa::scene {

// A program's texts, and the names that its user sets. Every one of the names must be in use.
struct ShaderSource {
    const char* vertex;
    const char* fragment;
    std::array<std::string_view, 6> attributes;
    std::array<std::string_view, 20> uniforms;
};

// A linked program that knows the locations of its names. The setters are for the current program.
class Program {
public:
    static Result<Program> loadProgram(const ShaderSource& source);

    void use() const { glUseProgram(handle_.name()); }
    GLuint name() const { return handle_.name(); }

    // Of an attribute or a uniform, or -1 for a name that the source did not list.
    GLint location(std::string_view name) const;

    void set(std::string_view uniform, double value) const;
    void set(std::string_view uniform, Color color, double alpha) const;
    void set(std::string_view uniform, const Matrix& matrix) const;
    void setSampler(std::string_view uniform, int unit) const;

private:
    explicit Program(ProgramHandle handle) : handle_(std::move(handle)) {}

    ProgramHandle handle_;
    std::vector<std::pair<std::string_view, GLint>> locations_;
};

// Draws the square from -1 to 1 as `a_position`, with `a_tex_coordinate` from 0 to 1 if the program has it.
void drawQuad(const Program& program);

} // namespace vosa::scene
