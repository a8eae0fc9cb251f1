/*
 * Wraps raw GL calls: it builds programs, reports errors, and sets blending, viewport and
 * framebuffer. createProgram compiles both stages, then attaches and links them; a failure returns
 * early, and the handles delete whatever was made by then. The scoped classes save the present
 * state when constructed and put it back when destroyed, so nested ones have to end in reverse
 * order.
 */
#include "scene/gl/glib.h"

#include "host/bitmap.h"
#include "host/runtime.h"

#include <algorithm>
#include <optional>

namespace vosa::scene {
namespace {

void deleteShader(GLuint name) {
    glDeleteShader(name);
}

using ShaderHandle = GlHandle<deleteShader>;

GLint parameter(decltype(glGetShaderiv)* get, GLuint object, GLenum name) {
    // Stays 0 if GL raises an error and writes nothing, and the status checks then read it as a
    // failure.
    GLint value = 0;
    get(object, name, &value);
    return value;
}

void logInfo(decltype(glGetShaderiv)* get, decltype(glGetShaderInfoLog)* getLog, GLuint object) {
    // The length counts the terminating zero, and is 0 when there is no log. The floor of 1 keeps
    // the buffer from being empty, and c_str() below drops the padding.
    const GLint length = std::max(parameter(get, object, GL_INFO_LOG_LENGTH), 1);
    std::string text(static_cast<std::size_t>(length), '\0');
    getLog(object, length, nullptr, text.data());
    host::logError("{}", text.c_str());
}

void drainErrors(std::string_view tag) {
    // GL can hold several error flags, and each call returns and clears one, hence the loop.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
        host::logError("ERROR: {}: 0x{:x}", tag, error);
}

std::optional<ShaderHandle> compile(GLenum type, const char* source) {
    ShaderHandle shader(glCreateShader(type));
    if (!shader.name()) {
        host::logError("glCreateShader() failed");
        return std::nullopt;
    }
    glShaderSource(shader.name(), 1, &source, nullptr);
    glCompileShader(shader.name());
    if (!parameter(glGetShaderiv, shader.name(), GL_COMPILE_STATUS)) {
        host::logError("Shader compilation failed");
        logInfo(glGetShaderiv, glGetShaderInfoLog, shader.name());
        return std::nullopt;
    }
    return shader;
}

} // namespace

void deleteBuffer(GLuint name) {
    glDeleteBuffers(1, &name);
}

void deleteFrameBuffer(GLuint name) {
    glDeleteFramebuffers(1, &name);
}

void deleteProgram(GLuint name) {
    glDeleteProgram(name);
}

Result<ProgramHandle> createProgram(const char* vertexSource, const char* fragmentSource) {
    const auto vertex = compile(GL_VERTEX_SHADER, vertexSource);
    if (!vertex)
        return failure("failed to load vertex shader");
    const auto fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!fragment)
        return failure("failed to load fragment shader");
    ProgramHandle program(glCreateProgram());
    if (!program.name())
        return failure("glCreateProgram() failed");

    // The shader handles are destroyed on return. GL only marks an attached shader for deletion
    // and frees it along with the program, so this does not harm the result.
    for (const GLuint shader : {vertex->name(), fragment->name()}) {
        glAttachShader(program.name(), shader);
        drainErrors("glAttachShader");
    }
    glLinkProgram(program.name());
    drainErrors("glLinkProgram");
    if (parameter(glGetProgramiv, program.name(), GL_LINK_STATUS) != GL_TRUE) {
        logInfo(glGetProgramiv, glGetProgramInfoLog, program.name());
        return failure("Failed to link the program");
    }
    return program;
}

bool checkGlError(std::string_view label) {
    // Takes a single flag. A second pending error would show up under a later label.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        host::logError("Error: {}, message: {}", error, label);
    return error == GL_NO_ERROR;
}

bool checkGlError(std::string_view label, int step) {
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        host::logError("Error: {}, message: {}/{}", error, label, step);
    return error == GL_NO_ERROR;
}

void setBlending(bool on) {
    if (on) {
        glEnable(GL_BLEND);
        // The source factor is GL_ONE because the colour is already multiplied by its alpha: 0.5
        // at alpha 0.5 over 1.0 gives 0.5 + 1.0 * 0.5 = 1.0.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

void setViewportToLayout() {
    const Rect pixels = host::layout().viewport();
    glViewport(host::wholePixels(pixels.x), host::wholePixels(pixels.y), host::wholePixels(pixels.width),
               host::wholePixels(pixels.height));
}

ScopedViewport::ScopedViewport(int x, int y, int width, int height) {
    glGetIntegerv(GL_VIEWPORT, previous_);
    glViewport(x, y, width, height);
}

ScopedFramebuffer::ScopedFramebuffer(GLuint framebuffer) {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

} // namespace vosa::scene
