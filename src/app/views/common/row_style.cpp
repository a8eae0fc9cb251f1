#include "app/views/common/row_style.h"

#include "app/faces.h"
#include "scene/circle.h"
#include "scene/label.h"
#include "scene/rectangle.h"

namespace vosa::app::rows {
namespace {

constexpr double kFaceSize = 61;
constexpr double kFullFaceSize = 300;
constexpr double kFaceGap = 18;
constexpr double kDotSize = 17;
constexpr double kDotGap = 9;
constexpr double kControlRoom = 70;
constexpr double kLineOffset = 14;

void addLine(scene::Node& row, std::string_view text, const Caption& style, Point start, Color color) {
    const double end = screenRight() - kMargin - (style.hasControl ? kControlRoom : 0);
    const auto line = row.add<scene::Label>(fitText(text, style.font, style.fontsize, end - start.x), style.fontsize,
                                            style.font, color);
    line->setLeft(start.x);
    line->position.y = start.y;
}

} // namespace

std::shared_ptr<scene::Node> addBand(scene::Node& row, const Band& band) {
    const double width = band.withinScreen ? std::min(row.width(), screenWidth()) : row.width();
    const auto rectangle = row.add<scene::Rectangle>(Size{width, row.height()}, band.color);
    rectangle->alpha = band.alpha;
    rectangle->blend = true;
    return rectangle;
}

std::string fitText(std::string_view text, const host::Font& font, double fontsize, double width,
                    std::string_view tail) {
    std::string shown = fmt::format("{}{}", text, tail);
    while (!text.empty() && host::measureText(shown, font, fontsize).width > width) {
        text = utf8::withoutLast(text);
        shown = fmt::format("{}…{}", text, tail);
    }
    return shown;
}

std::shared_ptr<scene::Node> addShadow(scene::Node& row) {
    const auto shadow = row.add<scene::Image>("paw/slotshadow.png");
    shadow->setTop(row.height() / 2);
    return shadow;
}

void addCaption(scene::Node& row, const Caption& caption) {
    Point start{screenLeft() + kMargin, 0};
    if (caption.face) {
        const auto face = row.add(getUserFace(*caption.face));
        face->setScale(kFaceSize / kFullFaceSize);
        face->position.x = start.x + kFaceSize / 2;
        start.x += kFaceSize + kFaceGap;
    }
    if (caption.second) {
        addLine(row, *caption.second, caption, {start.x, kLineOffset}, kWarmGrey);
        start.y = -kLineOffset;
    }
    if (caption.dot) {
        row.add<scene::Circle>("member color", Size{kDotSize, kDotSize}, *caption.dot)
            ->moveTo(start.x + kDotSize / 2, start.y);
        start.x += kDotSize + kDotGap;
    }
    addLine(row, caption.first, caption, start, kWhite);
}

} // namespace vosa::app::rows
