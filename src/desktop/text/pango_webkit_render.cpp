#include "desktop/text/pango_webkit_render.h"

#include "base/strings.h"
#include "desktop/text/layout_picture.h"
#include "desktop/text/page_layout.h"
#include "desktop/text/pango_fonts.h"
#include "desktop/text/styled_text.h"
#include "host/html.h"

namespace vosa::desktop {
namespace {

using host::HtmlNode;

constexpr double kTextSize = 16;
constexpr std::array kHeadingSizes{32.0, 24.0, 19.0, 16.0, 13.0, 11.0};
constexpr int kIndent = 24;
constexpr Milliseconds kBackgroundTimeout = 5s;

bool isOneOf(std::string_view tag, std::initializer_list<std::string_view> tags) {
    return std::ranges::count(tags, tag) > 0;
}

std::optional<double> headingSize(std::string_view tag) {
    if (tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6')
        return kHeadingSizes[tag[1] - '1'];
    return std::nullopt;
}

bool isBlock(std::string_view tag) {
    return headingSize(tag) || isOneOf(tag, {"p", "div", "ul", "ol", "li", "dt", "dd", "tr", "hr", "pre", "blockquote",
                                             "section", "article", "header", "footer"});
}

using Block = PageText::Block;

// Flattens a page into its blocks of text, from top to bottom.
class PageReader {
public:
    std::vector<Block> read(const HtmlNode& page) {
        readChildren(page, {});
        std::erase_if(blocks_, [](const Block& block) { return trim(block.text.text()).empty(); });
        if (std::ranges::none_of(
                blocks_, [](const Block& block) { return block.text.text().size() > PageText::kLongestBlock; })) {
            blocks_.shrink_to_fit();
            return std::move(blocks_);
        }
        std::vector<Block> blocks;
        for (Block& block : blocks_) {
            if (block.text.text().size() <= PageText::kLongestBlock) {
                blocks.push_back(std::move(block));
                continue;
            }
            bool first = true;
            for (StyledText& piece : block.text.split(PageText::kLongestBlock)) {
                blocks.push_back({std::move(piece), block.size, block.indent, !first});
                first = false;
            }
        }
        return blocks;
    }

private:
    struct Style {
        RunStyle run;
        double size = kTextSize;
        int indent = 0;
    };

    static Style styleInside(std::string_view tag, Style style) {
        style.run.bold |= headingSize(tag) || isOneOf(tag, {"b", "strong", "th"});
        style.run.italic |= isOneOf(tag, {"i", "em"});
        style.run.underline |= isOneOf(tag, {"a", "u"});
        style.size = headingSize(tag).value_or(style.size);
        style.indent += isOneOf(tag, {"ul", "ol", "dd", "blockquote"}) ? kIndent : 0;
        return style;
    }

    void readChildren(const HtmlNode& parent, const Style& style) {
        int items = 0;
        for (const HtmlNode& node : parent.children) {
            if (node.isText()) {
                blocks_.back().text.append(node.text, style.run);
            } else if (node.tag == "br") {
                blocks_.back().text.breakLine();
            } else if (!isOneOf(node.tag, {"script", "style", "title"})) {
                const bool numbered = node.tag == "li" && parent.tag == "ol";
                readElement(node, style, numbered ? fmt::format("{}. ", ++items) : node.tag == "li" ? "• " : "");
            }
        }
    }

    void readElement(const HtmlNode& element, const Style& outer, std::string_view marker) {
        const Style inner = styleInside(element.tag, outer);
        if (isBlock(element.tag))
            startBlock(inner);
        blocks_.back().text.append(isOneOf(element.tag, {"td", "th"}) ? " " : marker, {});
        readChildren(element, inner);
        if (isBlock(element.tag))
            startBlock(outer);
    }

    // A block that holds nothing yet is taken over, so that a page of many short blocks keeps no empty ones between.
    void startBlock(const Style& style) {
        if (!blocks_.back().text.text().empty())
            blocks_.emplace_back();
        blocks_.back().size = style.size;
        blocks_.back().indent = style.indent;
    }

    std::vector<Block> blocks_{Block{.size = kTextSize}};
};

} // namespace

GPtr<PangoLayout> PageText::Block::layOut(PangoFonts& fonts, int pageWidth, double scale) const {
    auto layout = fonts.newLayout(fonts.getDefaultFont(), size * scale);
    const auto scaled = [scale](int length) { return static_cast<int>(std::lround(length * scale)); };
    text.applyTo(layout.get(), pageWidth - 2 * scaled(kPageMargin) - scaled(indent));
    return layout;
}

Result<PageText> PageText::tryRead(std::string_view html, const host::PageBounds& bounds, const std::stop_token& stop) {
    auto body = host::parsePage(html, bounds, stop);
    if (!body)
        return failure(body);
    return PageText{PageReader().read(*body)};
}

PageText PageText::read(std::string_view html, const host::PageBounds& bounds, const std::stop_token& stop) {
    auto page = tryRead(html, bounds, stop);
    if (!page) {
        host::HtmlNode heading{.tag = "h2", .children = {{.text = "The page could not be shown"}}};
        host::HtmlNode reason{.tag = "p", .children = {{.text = page.error()}}};
        return PageText{PageReader().read({.tag = "body", .children = {std::move(heading), std::move(reason)}})};
    }
    return std::move(*page);
}

std::unique_ptr<host::Picture> PangoWebkitRender::renderHtml(std::string_view html, int pixelWidth,
                                                             Milliseconds timeout) {
    if (pixelWidth <= 0)
        return nullptr;
    const auto start = std::chrono::steady_clock::now();
    const auto page = PageText::tryRead(html, {.time = timeout});
    if (!page)
        return nullptr;
    const auto spent = std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now() - start);
    return render(*page, pixelWidth, timeout - spent);
}

std::unique_ptr<host::Picture> PangoWebkitRender::render(const PageText& page, int pixelWidth,
                                                         Milliseconds timeout) const {
    if (pixelWidth <= 0)
        return nullptr;
    const auto deadline = std::chrono::steady_clock::now() + timeout;

    const auto scaled = [this](int length) { return static_cast<int>(std::lround(length * scale_)); };
    const int margin = scaled(kPageMargin);
    std::vector<LayoutPicture::Paragraph> paragraphs;
    int y = margin;
    for (const Block& block : page.blocks) {
        if (std::chrono::steady_clock::now() >= deadline)
            return nullptr;
        auto layout = block.layOut(fonts_, pixelWidth, scale_);
        int height = 0;
        pango_layout_get_pixel_size(layout.get(), nullptr, &height);
        y += paragraphs.empty() || block.continues ? 0 : scaled(kParagraphGap);
        paragraphs.push_back(
            {std::move(layout), {double(margin + scaled(block.indent)), double(y)}, host::kOpaqueBlack});
        y += height;
    }
    return std::make_unique<LayoutPicture>(std::move(paragraphs), PixelSize{pixelWidth, y + margin},
                                           host::kOpaqueWhite);
}

bool PangoWebkitRender::startRenderHtml(std::string_view html, int pixelWidth) {
    if (inProgress_ || pixelWidth <= 0)
        return false;
    inProgress_ = true;
    rendered_.reset();
    // The page is read on a thread, and laid out on this one, where the fonts are.
    const auto start = std::chrono::steady_clock::now();
    const auto done = guarded([this, pixelWidth, start](const Result<PageText>& page) {
        const auto spent = std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now() - start);
        if (page)
            rendered_ = render(*page, pixelWidth, kBackgroundTimeout - spent);
        inProgress_ = false;
    });
    reader_ = std::jthread([done, page = std::string(html), &events = events_](std::stop_token stop) {
        events.post([done, text = std::make_shared<Result<PageText>>(
                               PageText::tryRead(page, {.time = kBackgroundTimeout}, stop))] { done(*text); });
    });
    return true;
}

} // namespace vosa::desktop
