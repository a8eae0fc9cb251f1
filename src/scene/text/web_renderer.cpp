/*
 * Passes HTML to the host's web engine and turns a missing engine, a refused start or a null
 * picture into a failed Result. A page is rendered either in one call with a timeout or by a start
 * and a later finish, and both ways end in the same check of the picture.
 */
#include "scene/text/web_renderer.h"

#include "host/runtime.h"

namespace vosa::scene {
namespace {

Result<std::unique_ptr<host::Picture>> rendered(std::unique_ptr<host::Picture> picture) {
    if (!picture)
        return failure("Error while rendering html.");
    return picture;
}

} // namespace

// The constructor is private and is reached here only with a non-null engine, so the other methods
// use renderer_ untested.
Result<WebRenderer> WebRenderer::create() {
    if (auto renderer = host::services().newWebkitRender())
        return WebRenderer(std::move(renderer));
    return failure("Error while creating renderer.");
}

Result<std::unique_ptr<host::Picture>> WebRenderer::renderToPicture(std::string_view html, int pixelWidth,
                                                                    Milliseconds timeout) {
    return rendered(renderer_->renderHtml(html, pixelWidth, timeout));
}

Result<host::Bitmap> WebRenderer::render(std::string_view html, int pixelWidth, Milliseconds timeout) {
    const auto picture = renderToPicture(html, pixelWidth, timeout);
    return picture ? (*picture)->toBitmap() : failure(picture);
}

Result<> WebRenderer::startRenderToPicture(std::string_view html, int pixelWidth) {
    if (!renderer_->startRenderHtml(html, pixelWidth))
        return failure("Unable to start rendering.");
    return {};
}

Result<std::unique_ptr<host::Picture>> WebRenderer::finishRendering() {
    return rendered(renderer_->finishRendering());
}

} // namespace vosa::scene
