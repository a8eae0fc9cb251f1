/*
 * Shows a web view at fixed bounds and draws a textured quad behind it with its own shader. The
 * texture starts as a bundled picture; when the page has finished it is rendered, and the finished
 * rendering becomes the new texture, which the next draw() uses. A size change refits the layout
 * and updates picture_, the part of the surface that draw() fills, and the bounds of the view.
 */
#include "app/samples/web_view_trial.h"

namespace vosa::app {
namespace {

constexpr Rect kViewBounds{1, 10, 800, 1116}; // in the pixels of the screen that it starts on
// In pixels, to the right of the picture's middle.
constexpr double kPictureShift = 150;

constexpr scene::ShaderSource kShader{.vertex = R"(
        attribute vec2 a_position;
        attribute vec2 a_tex_coordinate;
        uniform mat4 u_model_view;
        varying vec2 v_tex_coordinate;
        void main() {
            v_tex_coordinate = a_tex_coordinate;
            gl_Position = u_model_view * vec4(a_position, 0.0, 1.0);
        })",
                                      .fragment = R"(
        precision mediump float;
        uniform sampler2D u_texture;
        varying vec2 v_tex_coordinate;
        void main() {
            gl_FragColor = texture2D(u_texture, v_tex_coordinate);
        })",
                                      .attributes = {"a_position", "a_tex_coordinate"},
                                      .uniforms = {"u_model_view", "u_texture"}};

// x, y, u, v
constexpr GLfloat kQuad[4][4] = {{-1, -1, 0, 0}, {1, -1, 1, 0}, {-1, 1, 0, 1}, {1, 1, 1, 1}};

// Lets a member initializer use a Result: the error leaves the constructor as an exception, which
// startProgram() turns back into a result.
template <class T>
T orThrow(Result<T> result) {
    if (!result)
        throw std::runtime_error(result.error());
    return std::move(*result);
}

// Where a place on the screen that the trial starts on lies in the app's picture as the layout has it now, in the
// surface's pixels.
Rect onPicture(Rect onStartScreen) {
    const host::Layout& layout = host::layout();
    // The max() avoids a division by zero while the start screen has no width. With units of 0.5
    // and a layout scale of 0.25, an x of 10 becomes 10 / 0.25 * 0.5 = 20, plus the offset.
    const double units = layout.screenWidth / std::max(layout.startScreen.width, 1);
    const Point topLeft = layout.layoutOffset +
                          Point{onStartScreen.x / layout.layoutScale.x, onStartScreen.y / layout.layoutScale.y} * units;
    return {topLeft.x, topLeft.y, onStartScreen.width * units / layout.layoutScale.x,
            onStartScreen.height * units / layout.layoutScale.y};
}

} // namespace

WebViewTrial::WebViewTrial(const host::HandOver& handOver)
    : runtime_(handOver), webview_(handOver.newWebView ? handOver.newWebView() : nullptr),
      program_(orThrow(scene::Program::loadProgram(kShader))),
      texture_(scene::createTexture(orThrow(host::loadBitmap("splash.jpg")), "splash.jpg")), image_(texture_->size()) {
    // A host that offers no factory and a factory that returns nothing both end here, before the
    // view is used.
    if (!webview_)
        throw std::runtime_error("This host has no web view");
    webview_->openUrl(handOver.deployment.webViewAddress);
    webview_->setBounds(kViewBounds);
    webview_->show();
    webview_->onPageFinished = [this] {
        host::log("page finished");
        webview_->render();
    };
    webview_->onRenderFinished = [this] { takeSnapshot(); };

    // Like the app, it draws in the middle of a window of another shape than its screen, and the view lies and scales
    // with its picture.
    host::sys().onSizeChanged = [this](PixelSize surface) {
        // Must come first, because the viewport and the view's bounds are worked out from the
        // fitted layout.
        runtime_.layout.fitSurface({double(surface.width), double(surface.height)}, host::sys());
        picture_ = runtime_.layout.viewport();
        glViewport(static_cast<GLint>(picture_.x), static_cast<GLint>(picture_.y), static_cast<GLsizei>(picture_.width),
                   static_cast<GLsizei>(picture_.height));
        webview_->setBounds(onPicture(kViewBounds));
    };
    host::sys().onRepaint = [this] { draw(); };
}

WebViewTrial::~WebViewTrial() {
    // Both hooks capture this object, and the host would otherwise go on calling them after its
    // end.
    host::sys().onSizeChanged = nullptr;
    host::sys().onRepaint = nullptr;
}

void WebViewTrial::takeSnapshot() {
    host::log("Render completed");
    const auto bitmap = webview_->getRenderBitmap();
    // Without a bitmap the previous texture stays in use.
    if (!bitmap)
        return host::log("bitmap is nil");
    host::log("Bitmap: {} x {}", bitmap->width(), bitmap->height());
    // image_ keeps the size of the first picture, so the snapshot is drawn stretched to that size.
    texture_ = scene::createTexture(*bitmap, "web view");
}

void WebViewTrial::draw() const {
    // Black beside its picture, as beside the app's.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // glClear() ignores the viewport but obeys the scissor, so this is what keeps the red inside
    // the picture. It is switched off again so that the next black clear covers the whole surface.
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(picture_.x), static_cast<GLint>(picture_.y), static_cast<GLsizei>(picture_.width),
              static_cast<GLsizei>(picture_.height));
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    scene::Matrix matrix = scene::createOrthographicProjection(0, picture_.width, 0, picture_.height, -1, 1);
    scene::translate(matrix, picture_.width / 2.0 + kPictureShift, picture_.height / 2.0, 0);
    // The quad runs from -1 to 1, so half the image size brings it to full size: an image 600 wide
    // reaches 300 to either side.
    scene::scale(matrix, image_.width / 2.0, image_.height / 2.0, 1);
    program_.use();
    program_.set("u_model_view", matrix);
    program_.setSampler("u_texture", 0);
    texture_->bind();

    // With no buffer bound, the attribute pointers below are read as addresses in kQuad.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    for (const auto& [name, first] : {std::pair{"a_position", 0}, {"a_tex_coordinate", 2}}) {
        const auto location = static_cast<GLuint>(program_.location(name));
        glEnableVertexAttribArray(location);
        // A row holds four floats, which is the stride. Position starts at the first of them and
        // the texture coordinate at the third.
        glVertexAttribPointer(location, 2, GL_FLOAT, GL_FALSE, sizeof kQuad[0], &kQuad[0][first]);
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

} // namespace vosa::app
