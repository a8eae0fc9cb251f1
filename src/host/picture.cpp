#include "host/picture.h"

#include <algorithm>
#include <cmath>

namespace vosa::host {
namespace {

// Three box blurs in a row are as good as a Gaussian one.
constexpr int kBlurPasses = 3;
constexpr double kMaxShadowRadius = 100;

// Averages each of `count` values, which lie `step` apart, with its neighbours up to `reach` away.
void blurLine(std::uint8_t* values, int count, std::ptrdiff_t step, int reach, std::vector<int>& sums) {
    sums.assign(count + 1, 0);
    for (int i = 0; i < count; ++i)
        sums[i + 1] = sums[i] + values[i * step];
    for (int i = 0; i < count; ++i)
        values[i * step] = (sums[std::min(i + reach + 1, count)] - sums[std::max(i - reach, 0)]) / (2 * reach + 1);
}

void blur(Bitmap& coverage, int reach) {
    std::uint8_t* values = coverage.bytes().data();
    std::vector<int> sums;
    for (int pass = 0; pass < kBlurPasses; ++pass) {
        for (int y = 0; y < coverage.height(); ++y)
            blurLine(values + std::ptrdiff_t{y} * coverage.width(), coverage.width(), 1, reach, sums);
        for (int x = 0; x < coverage.width(); ++x)
            blurLine(values + x, coverage.height(), coverage.width(), reach, sums);
    }
}

void fill(Bitmap& target, int left, int top, PixelSize size, Rgba color) {
    for (int y = std::max(top, 0); y < std::min(top + size.height, target.height()); ++y) {
        for (int x = std::max(left, 0); x < std::min(left + size.width, target.width()); ++x)
            target.blendPixel(x, y, color);
    }
}

} // namespace

void Picture::renderToBitmapWithShadow(Bitmap& target, double x, double y, const Shadow& shadow) const {
    if (background_.alpha > 0)
        fill(target, wholePixels(x), wholePixels(y), size_, background_);
    if (shadow.radius > 0 && shadow.color.alpha > 0)
        drawShadow(target, {x, y}, shadow);
    drawText(target, wholePixels(x), wholePixels(y));
}

Result<Bitmap> Picture::toBitmap() const {
    auto bitmap = Bitmap::newWithSize(size_.width, size_.height);
    if (bitmap)
        renderToBitmap(*bitmap);
    return bitmap;
}

void Picture::drawShadow(Bitmap& target, Point origin, const Shadow& shadow) const {
    // Text just outside the bitmap still casts its shadow into it, or strips of a tall text would show seams.
    const int reach = static_cast<int>(std::ceil(std::min(shadow.radius, kMaxShadowRadius) / 2));
    const int margin = reach * kBlurPasses;
    auto coverage = Bitmap::newWithSize(target.width() + 2 * margin, target.height() + 2 * margin, 8);
    if (!coverage)
        return;
    drawText(*coverage, wholePixels(origin.x + shadow.dx) + margin, wholePixels(origin.y + shadow.dy) + margin);
    blur(*coverage, reach);
    target.paintThrough(*coverage, -margin, -margin, shadow.color);
}

} // namespace vosa::host
