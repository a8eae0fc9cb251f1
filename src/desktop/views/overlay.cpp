/*
 * Draws a bitmap as a textured rectangle over a GL surface that the app also draws on. An Overlay
 * uploads its picture once, and an OverlayProgram draws it at a place in pixels; both need a
 * current GL context. SavedState brackets the upload and the drawing, noting bindings, viewport
 * and switches and putting them back when it goes out of scope.
 */
#include "desktop/views/overlay.h"

#include <GLES2/gl2.h>

namespace vosa::desktop {
namespace {

// The corner (-1, 1), top left, gives texel (0, 0), so the bitmap's first row is drawn at the top.
constexpr const char* kVertexShader = R"(
    attribute vec2 a_corner;
    varying vec2 v_texel;
    void main() {
        v_texel = vec2(0.5, -0.5) * a_corner + 0.5;
        gl_Position = vec4(a_corner, 0.0, 1.0);
    })";

constexpr const char* kFragmentShader = R"(
    #ifdef GL_FRAGMENT_PRECISION_HIGH
    precision highp float;
    #else
    precision mediump float;
    #endif
    uniform sampler2D u_picture;
    varying vec2 v_texel;
    void main() {
        gl_FragColor = texture2D(u_picture, v_texel);
    })";

constexpr GLfloat kCorners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
constexpr GLuint kCornerAttribute = 7; // the last that every GL has, and so none of the app's
constexpr std::array<GLenum, 3> kSwitches{GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST};

class SavedState {
public:
    SavedState() {
        // The 2D binding belongs to a texture unit, so unit 0 is chosen before it is read; the
        // destructor restores the binding before the unit for the same reason.
        glGetIntegerv(GL_ACTIVE_TEXTURE, &unit_);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer_);
        glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
        glGetIntegerv(GL_VIEWPORT, viewport_.data());
        std::ranges::transform(kSwitches, enabled_.begin(), glIsEnabled);
    }

    ~SavedState() {
        for (std::size_t i = 0; i < kSwitches.size(); ++i)
            (enabled_[i] ? glEnable : glDisable)(kSwitches[i]);
        glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
        // One that the app deleted while it was in use has gone with the switch to another.
        glUseProgram(glIsProgram(program_) ? program_ : 0);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glActiveTexture(unit_);
    }

private:
    GLint unit_, texture_, buffer_, program_;
    std::array<GLint, 4> viewport_;
    std::array<GLboolean, kSwitches.size()> enabled_;
};

void attach(GLuint program, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    // The shader lives on while it is attached, and goes with the program.
    glDeleteShader(shader);
}

} // namespace

Overlay::Overlay(const host::Bitmap& picture) : size_{picture.width(), picture.height()} {
    const SavedState saved;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    picture.texImage();
    for (const GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
        glTexParameteri(GL_TEXTURE_2D, filter, GL_NEAREST);
    for (const GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        glTexParameteri(GL_TEXTURE_2D, wrap, GL_CLAMP_TO_EDGE);
}

Overlay::~Overlay() {
    glDeleteTextures(1, &texture_);
}

OverlayProgram::OverlayProgram() : program_(glCreateProgram()) {
    attach(program_, GL_VERTEX_SHADER, kVertexShader);
    attach(program_, GL_FRAGMENT_SHADER, kFragmentShader);
    // Takes effect at linking, so it must come first.
    glBindAttribLocation(program_, kCornerAttribute, "a_corner");
    glLinkProgram(program_);
}

OverlayProgram::~OverlayProgram() {
    glDeleteProgram(program_);
}

void OverlayProgram::draw(const Overlay& overlay, Point topLeft, PixelSize surface) const {
    const SavedState saved;
    const auto [width, height] = overlay.size_;
    // GL counts up from the bottom: on a surface 800 high, a picture 50 high at y = 10 starts at
    // 740.
    glViewport(std::lround(topLeft.x), surface.height - std::lround(topLeft.y) - height, width, height);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // The colours are taken as already multiplied by their alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    glUseProgram(program_);
    glBindTexture(GL_TEXTURE_2D, overlay.texture_);
    // With no buffer bound, kCorners is read from memory; otherwise its address would be taken as
    // an offset into the app's buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(kCornerAttribute);
    glVertexAttribPointer(kCornerAttribute, 2, GL_FLOAT, GL_FALSE, 0, kCorners);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(kCornerAttribute);
}

} // namespace vosa::desktop
