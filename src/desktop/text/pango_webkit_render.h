#pragma once

#include "base/lifetime.h"
#include "desktop/graphics/g_ptr.h"
#include "desktop/text/styled_text.h"
#include "host/event_queue.h"
#include "host/html.h"
#include "host/webkit_render.h"

#include <thread>

namespace vosa::desktop {

class PangoFonts;

// The text of a page, read once, in the blocks that it is laid out in at any width and scale.
struct PageText {
    // A paragraph, or a piece of a long one. Pango's time for a paragraph grows faster than its length, and a
    // long one is read in pieces that each start a new line.
    struct Block {
        StyledText text;
        double size = 0; // of its letters, in the page's pixels
        int indent = 0;
        bool continues = false; // a piece of the block above

        // Laid out for a page of that width in pixels, at that many pixels for each of the page's own.
        GPtr<PangoLayout> layOut(PangoFonts& fonts, int pageWidth, double scale) const;
    };
    static constexpr std::size_t kLongestBlock = 8 << 10; // bytes

    // The page's text, or the message of what made it unreadable. Any thread may call them.
    static Result<PageText> tryRead(std::string_view html, const host::PageBounds& bounds,
                                    const std::stop_token& stop = {});
    // An unreadable page gives a page that says why.
    static PageText read(std::string_view html, const host::PageBounds& bounds = {}, const std::stop_token& stop = {});

    std::vector<Block> blocks;
};

// Renders the text of a page as a reader's view would: headings, paragraphs, lists and emphasis, black on white.
// It loads nothing and runs nothing, and knows no style sheets.
class PangoWebkitRender final : public host::WebkitRender, private Lifetime {
public:
    // `scale` is the pixels for each of the page's own: a view that lies over the app takes the app's.
    PangoWebkitRender(PangoFonts& fonts, host::EventQueue& events, double scale = 1)
        : fonts_(fonts), events_(events), scale_(scale) {}

    std::unique_ptr<host::Picture> renderHtml(std::string_view html, int pixelWidth, Milliseconds timeout) override;
    std::unique_ptr<host::Picture> render(const PageText& page, int pixelWidth, Milliseconds timeout) const;

    bool startRenderHtml(std::string_view html, int pixelWidth) override;
    bool isRenderingInProgress() const override { return inProgress_; }
    std::unique_ptr<host::Picture> finishRendering() override { return std::move(rendered_); }

private:
    PangoFonts& fonts_;
    host::EventQueue& events_;
    double scale_;
    bool inProgress_ = false;
    std::unique_ptr<host::Picture> rendered_;
    std::jthread reader_; // last, so that it ends first
};

} // namespace vosa::desktop
