/*
 * Lays the pictures out in rows and embeds each in one SVG document as a base64 address, so the
 * sheet refers to no other file. Each picture is rendered first, only to learn its size. The loop
 * carries the next free x, the top of the row and the lowest edge reached so far.
 */
#include "artwork/contact_sheet.h"

#include "artwork/canvas.h"

#include <fmt/format.h>

#include <algorithm>

namespace vosa::artwork {
namespace {

constexpr double kSheetWidth = 1900;
constexpr double kGap = 14;
constexpr double kNarrowestCell = 120;
constexpr double kCaptionHeight = 28;
constexpr int kLargestAtFullSize = 280;

std::string dataAddress(const std::string& svg) {
    const CPtr<gchar, g_free> encoded(g_base64_encode(reinterpret_cast<const guchar*>(svg.data()), svg.size()));
    return fmt::format("data:image/svg+xml;base64,{}", encoded.get());
}

} // namespace

std::string contactSheet(std::span<const Picture> pictures) {
    std::string cells;
    double x = kGap, y = kGap, bottom = kGap;
    for (const Picture& picture : pictures) {
        const Canvas canvas(picture.svg);
        // A picture of 300 x 100 is drawn at 150 x 50, while its caption still gives the full
        // size.
        const double scale = std::max(canvas.width(), canvas.height()) > kLargestAtFullSize ? 0.5 : 1;
        const double width = canvas.width() * scale;
        const double height = canvas.height() * scale;
        const double cellWidth = std::max(width, kNarrowestCell) + kGap;
        // The new row starts below the tallest cell so far. A picture 100 high in the first row
        // puts it at 14 + 28 + 100 + 14 = 156.
        if (x + cellWidth > kSheetWidth) {
            x = kGap;
            y = bottom;
        }
        cells += fmt::format(R"svg(<g transform="translate({:.0f} {:.0f})"><text y="10">{}</text>)svg"
                             R"(<text y="22">{} x {}</text><image y="{}" width="{}" height="{}" href="{}"/></g>)",
                             x, y, picture.name, canvas.width(), canvas.height(), kCaptionHeight, width, height,
                             dataAddress(picture.svg));
        x += cellWidth;
        bottom = std::max(bottom, y + kCaptionHeight + height + kGap);
    }
    return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{:.0f}" font-family="Roboto")"
                       R"( font-size="10" fill="#C7C2BA"><rect width="100%" height="100%" fill="#3C2C3E"/>{}</svg>)",
                       kSheetWidth, bottom, cells);
}

} // namespace vosa::artwork
