#pragma once

#include "host/runtime.h"
#include "host/webview.h"
#include "scene/gl/gl_resources.h"
#include "scene/gl/program.h"
#include "scene/gl/texture.h"

namespace vosa::app {

// Tries the host's web view out, with bare GL and no scene. It draws a picture on red, and once the page has loaded,
// the view's snapshot in that picture's place. The constructor throws if it cannot start.
class WebViewTrial {
public:
    explicit WebViewTrial(const host::HandOver& handOver);
    ~WebViewTrial();

private:
    void takeSnapshot();
    void draw() const;

    host::Runtime runtime_;
    scene::GlResources gl_;
    std::unique_ptr<host::WebView> webview_;
    scene::Program program_;
    std::shared_ptr<scene::Texture> texture_;
    PixelSize image_;
    Rect picture_; // that the layout gives it within the surface, in GL's pixels
};

} // namespace vosa::app
