#pragma once

#include "base/time.h"
#include "host/picture.h"

namespace vosa::host {

// The host's renderer of whole HTML pages. A picture is null when the page could not be rendered in time.
class WebkitRender {
public:
    virtual ~WebkitRender() = default;

    virtual std::unique_ptr<Picture> renderHtml(std::string_view html, int pixelWidth, Milliseconds timeout) = 0;

    // The same without waiting, for one page at a time.
    virtual bool startRenderHtml(std::string_view html, int pixelWidth) = 0;
    virtual bool isRenderingInProgress() const = 0;
    virtual std::unique_ptr<Picture> finishRendering() = 0;
};

} // namespace vosa::host
