#include "app/views/common/row_style.h"

#include "app/faces.h"
#include "scene/circle.h"
#include "scene/label.h"
#include "scene/rectangle.h"

namespace vosa::app::rows {
namespace {

constexpr Color kBandColor = rgb(0x1F0F20);
constexpr double kFaceSize = 61;
constexpr double kFullFaceSize = 300;
constexpr double kFaceGap = 18;
constexpr double kDotSize = 17;
constexpr double kDotGap = 9;
constexpr double kControlRoom = 70;
constexpr double kLineOffset = 14;

std::string cutToFit(std::string_view text, const Caption& style, double width) {
    std::string shown(text);
    while (!text.empty() && host::measureText(shown, style.font, style.fontsize).width > width) {
        text = utf8::withoutLast(text);
        shown = std::string(text) + "…";
    }
    return shown;
}

void addLine(scene::Node& row, std::string_view text, const Caption& style, Point start, Color color) {
    const double end = screenRight() - kMargin - (style.hasControl ? kControlRoom : 0);
    const auto line = row.add<scene::Label>(cutToFit(text, style, end - start.x), style.fontsize, style.font, color);
    line->setLeft(start.x);
    line->position.y = start.y;
}

} // namespace

void addBand(scene::Node& row, double alpha) {
    const auto band = row.add<scene::Rectangle>(Size(row.size), kBandColor);
    band->alpha = alpha;
    band->blend = true;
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
