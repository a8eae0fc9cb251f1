#include "desktop/text/page_layout.h"

#include "desktop/graphics/cairo_bitmap.h"
#include "desktop/text/layout_picture.h"

#include <cmath>

namespace vosa::desktop {
namespace {

// What a line of text takes, as shares of its letters' size: to guess the height of a block not yet laid out.
constexpr double kLetterWidth = 0.5;
constexpr double kLineHeight = 1.2;

} // namespace

PageLayout::PageLayout(PangoFonts& fonts, const PageText& page, int pixelWidth, double scale)
    : fonts_(fonts), page_(page), width_(pixelWidth), scale_(scale), blocks_(page.blocks.size()) {
    const double lineWidth = std::max(pixelWidth - 2 * kPageMargin * scale, 1.0);
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        const PageText::Block& block = page.blocks[i];
        const std::string& text = block.text.text();
        const double letters = double(text.size());
        const double lines =
            std::ceil(letters * kLetterWidth * block.size * scale / lineWidth) + double(std::ranges::count(text, '\n'));
        blocks_[i].height = std::max(lines, 1.0) * kLineHeight * block.size * scale;
    }
}

const std::vector<double>& PageLayout::tops() {
    if (!tops_.empty())
        return tops_;
    double y = std::round(kPageMargin * scale_);
    const double gap = std::round(kParagraphGap * scale_);
    tops_.reserve(blocks_.size() + 1);
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        y += i == 0 || page_.blocks[i].continues ? 0 : gap;
        tops_.push_back(y);
        y += blocks_[i].height;
    }
    tops_.push_back(y + std::round(kPageMargin * scale_));
    return tops_;
}

double PageLayout::height() {
    return tops().back();
}

// The last block that starts at or above the row, or the first.
std::size_t PageLayout::blockAt(double y) {
    const auto& starts = tops();
    const auto after = std::upper_bound(starts.begin(), starts.end() - 1, y);
    return after == starts.begin() ? 0 : static_cast<std::size_t>(after - starts.begin() - 1);
}

void PageLayout::measure(std::size_t index) {
    Block& block = blocks_[index];
    if (block.layout)
        return;
    block.layout = page_.blocks[index].layOut(fonts_, width_, scale_);
    int height = 0;
    pango_layout_get_pixel_size(block.layout.get(), nullptr, &height);
    if (!block.measured || block.height != height)
        tops_.clear();
    block.height = height;
    block.measured = true;
}

PageLayout::Place PageLayout::placeOf(double top) {
    if (blocks_.empty())
        return {};
    const std::size_t index = blockAt(top);
    return {index, (top - tops()[index]) / scale_};
}

double PageLayout::topOf(const Place& place) {
    if (place.block >= blocks_.size())
        return 0;
    measure(place.block);
    return tops()[place.block] + place.below * scale_;
}

bool PageLayout::prepare(const Place& place, double seen, Milliseconds time) {
    if (blocks_.empty())
        return true;
    const auto deadline = std::chrono::steady_clock::now() + time;
    const auto late = [&] { return std::chrono::steady_clock::now() >= deadline; };
    double top = topOf(place);
    bool whole = true;
    for (std::size_t i = place.block; i < blocks_.size() && tops()[i] < top + seen; ++i) {
        if (!blocks_[i].layout && late())
            whole = false;
        else
            measure(i);
    }
    // Then, as time allows, the rest from the top, which makes the page's height and the places in it exact.
    for (std::size_t i = 0; i < blocks_.size() && !late(); ++i) {
        if (!blocks_[i].measured) {
            measure(i);
            blocks_[i].layout.reset();
        }
    }
    top = topOf(place);
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        // What lies more than a band away is let go of.
        if (blocks_[i].layout && (tops()[i + 1] < top - seen || tops()[i] > top + 2 * seen))
            blocks_[i].layout.reset();
        whole &= blocks_[i].measured;
    }
    return whole;
}

void PageLayout::draw(host::Bitmap& target, double top) {
    if (blocks_.empty())
        return;
    drawInto(target, areaOf(target), [&](cairo_t* cairo) {
        for (std::size_t i = blockAt(top); i < blocks_.size() && tops()[i] < top + target.height(); ++i) {
            if (const Block& block = blocks_[i]; block.layout) {
                const double left = std::lround(kPageMargin * scale_) + std::lround(page_.blocks[i].indent * scale_);
                const Point topLeft{left, tops()[i] - top};
                drawLayout(cairo, block.layout.get(), topLeft, host::kOpaqueBlack);
            }
        }
    });
}

} // namespace vosa::desktop
