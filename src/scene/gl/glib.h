#pragma once

#include "base/result.h"

#include <GLES2/gl2.h>

#include <string_view>
#include <utility>

// The thin layer over OpenGL ES 2.0. All of it runs on the app thread, where the context is current.
namespace vosa::scene {

// Owns the name of a GL object.
template <void (*destroy)(GLuint)>
class GlHandle {
public:
    GlHandle() = default;
    explicit GlHandle(GLuint name) : name_(name) {}
    GlHandle(GlHandle&& other) noexcept : name_(std::exchange(other.name_, 0)) {}

    GlHandle& operator=(GlHandle other) noexcept {
        std::swap(name_, other.name_);
        return *this;
    }

    ~GlHandle() {
        if (name_)
            destroy(name_);
    }

    GLuint name() const { return name_; }

private:
    GLuint name_ = 0;
};

void deleteBuffer(GLuint name);
void deleteFrameBuffer(GLuint name);
void deleteProgram(GLuint name);

using BufferHandle = GlHandle<deleteBuffer>;
using FramebufferHandle = GlHandle<deleteFrameBuffer>;
using ProgramHandle = GlHandle<deleteProgram>;

Result<ProgramHandle> createProgram(const char* vertexSource, const char* fragmentSource);

// Logs a pending GL error under the label, and tells whether there was none.
bool checkGlError(std::string_view label);

// The same for one of the numbered steps of a draw, logged as "label/step". A clean draw formats nothing.
bool checkGlError(std::string_view label, int step);

// On for premultiplied colour, or off.
void setBlending(bool on);

void setViewportToLayout();

// Sets a viewport until the end of the scope.
class [[nodiscard]] ScopedViewport {
public:
    ScopedViewport(int x, int y, int width, int height);
    ScopedViewport(const ScopedViewport&) = delete;
    ~ScopedViewport() { glViewport(previous_[0], previous_[1], previous_[2], previous_[3]); }

private:
    GLint previous_[4] = {};
};

// Binds a framebuffer until the end of the scope.
class [[nodiscard]] ScopedFramebuffer {
public:
    explicit ScopedFramebuffer(GLuint framebuffer);
    ScopedFramebuffer(const ScopedFramebuffer&) = delete;
    ~ScopedFramebuffer() { glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_)); }

private:
    GLint previous_ = 0;
};

} // namespace vosa::scene
