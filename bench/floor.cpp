/*
 * Draws one screen-sized texture per frame with plain OpenGL ES calls and times it, with no scene
 * or widgets in between. The program, texture, corner array and blending are set once before the
 * loops and stay bound, so a frame is only a clear, a draw of four vertices and a present. The
 * warm-up frames pass before the stopwatch starts.
 */
#include "bench/floor.h"

#include "bench/measures.h"
#include "bench/window.h"

#include <GLES2/gl2.h>

#include <array>
#include <vector>

namespace vosa::bench {
namespace {

// The y is negated because clip space points up: the top corner, y = 1, gets place.y = 0, the
// first row of the uploaded picture.
constexpr const char* kVertexShader = R"(
attribute vec2 corner;
varying vec2 place;
void main() {
    place = vec2(corner.x, -corner.y) * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
})";

constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D picture;
varying vec2 place;
void main() {
    gl_FragColor = texture2D(picture, place);
})";

// In triangle strip order: bottom left, bottom right, top left, top right. GL keeps a pointer to
// this array and reads it at each draw, so it must outlive the loops.
constexpr std::array<GLfloat, 8> kCorners{-1, -1, 1, -1, -1, 1, 1, 1};
constexpr std::uint8_t kOpaque = 255;

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint link() {
    const GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, kVertexShader));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFragmentShader));
    // Takes effect only at the link, so it must come before it; runFloor feeds the corners through
    // this index 0.
    glBindAttribLocation(program, 0, "corner");
    glLinkProgram(program);
    return program;
}

// A picture of the screen's size, made here so that nothing is decoded.
GLuint uploadPicture(PixelSize size) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(std::size_t(size.width) * size.height * 4);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            pixels.insert(pixels.end(), {std::uint8_t(x * 255 / size.width), std::uint8_t(y * 255 / size.height),
                                         std::uint8_t((x + y) % 256), kOpaque});
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // OpenGL ES 2 samples a texture whose sides are not powers of two, such as 480 by 854, only
    // with clamped edges and no mipmap filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return texture;
}

void drawFrame() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

} // namespace

int runFloor(int frames) {
    const auto window = openBenchWindow();
    const PixelSize size = window->size();
    glViewport(0, 0, size.width, size.height);
    glUseProgram(link());
    uploadPicture(size);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kCorners.data());
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    for (int frame = 0; frame < kWarmUpFrames; ++frame) {
        drawFrame();
        window->present();
    }
    const Stopwatch stopwatch;
    for (int frame = 0; frame < frames; ++frame) {
        drawFrame();
        window->present();
    }
    printPerFrame("floor", frames, stopwatch.elapsed());
    fmt::print("floor: peak memory {:.1f} MB\n", peakMegabytes());
    // GL keeps an error until it is read, so this one check also covers the setup and the earlier
    // frames.
    return glGetError() == GL_NO_ERROR ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace vosa::bench
