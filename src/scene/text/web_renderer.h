#pragma once

#include "host/webkit_render.h"

namespace vosa::scene {

// Turns a whole HTML page into a picture, through the host's web engine.
class WebRenderer {
public:
    static constexpr Milliseconds kDefaultTimeout = 5000ms;

    static Result<WebRenderer> create();

    Result<std::unique_ptr<host::Picture>> renderToPicture(std::string_view html, int pixelWidth,
                                                           Milliseconds timeout = kDefaultTimeout);
    Result<host::Bitmap> render(std::string_view html, int pixelWidth, Milliseconds timeout = kDefaultTimeout);

    // Without waiting: start, ask on later frames until it is no longer in progress, then finish.
    Result<> startRenderToPicture(std::string_view html, int pixelWidth);
    bool isRenderingInProgress() const { return renderer_->isRenderingInProgress(); }
    Result<std::unique_ptr<host::Picture>> finishRendering();

private:
    explicit WebRenderer(std::unique_ptr<host::WebkitRender> renderer) : renderer_(std::move(renderer)) {}

    std::unique_ptr<host::WebkitRender> renderer_;
};

} // namespace vosa::scene
