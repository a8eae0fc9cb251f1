#pragma once

#include "base/lifetime.h"
#include "host/event_queue.h"
#include "host/webkit_render.h"

namespace vosa::desktop {

class PangoFonts;

// Renders the text of a page as a reader's view would: headings, paragraphs, lists and emphasis, black on white.
// It loads nothing and runs nothing, and knows no style sheets.
class PangoWebkitRender final : public host::WebkitRender, private Lifetime {
public:
    PangoWebkitRender(PangoFonts& fonts, host::EventQueue& events) : fonts_(fonts), events_(events) {}

    std::unique_ptr<host::Picture> renderHtml(std::string_view html, int pixelWidth, Milliseconds timeout) override;

    bool startRenderHtml(std::string_view html, int pixelWidth) override;
    bool isRenderingInProgress() const override { return inProgress_; }
    std::unique_ptr<host::Picture> finishRendering() override { return std::move(rendered_); }

private:
    PangoFonts& fonts_;
    host::EventQueue& events_;
    bool inProgress_ = false;
    std::unique_ptr<host::Picture> rendered_;
};

} // namespace vosa::desktop
