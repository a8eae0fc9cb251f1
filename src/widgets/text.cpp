/*
 * Turns rich text into images in two stages: layOut produces a picture with a known height, and
 * renderRows draws rows of it into bitmaps. A Text of moderate height draws everything in its
 * constructor. A taller one takes its full size at once and adds its strips as child images, each
 * strip's timer starting the next. The picture is kept only until the last row is drawn. The
 * remaining functions build styles and frames, measure, and convert between plain and rich text.
 */
#include "widgets/text.h"

#include "base/strings.h"
#include "host/html.h"
#include "scene/text/text_renderer.h"

#include <cmath>

namespace vosa::widgets {
namespace {

constexpr double kLargestSmallSize = 24;
constexpr double kSharpScale = 0.5;

// In pixels.
constexpr int kTallestPicture = 2000;
constexpr double kTallestStrip = 1024;
constexpr double kIosInset = 5;
constexpr double kIosShadowRadius = 10;
constexpr double kIosShadowDrop = -5;

constexpr Duration kStripDelay = 100ms;

// Null when the renderer refuses.
std::unique_ptr<host::Picture> layOut(std::string_view text, const TextStyle& style, const TextFrame& frame) {
    const bool centred = frame.align == TextFrame::Align::centre;
    // Dividing by the scale gives the renderer pixels: a width of 380 and a size of 20 at scale
    // 0.5 become 760 and 40. An inset of 5 then leaves 750 for the lines.
    scene::RichTextStyle rich{.pixelWidth = style.width / style.scale() - 2 * frame.inset,
                              .fgColor = style.color,
                              .bgColor = host::kTransparent,
                              .textSize = style.fontsize / style.scale(),
                              .font = style.font,
                              .middle = frame.middle};
    if (centred)
        rich.gravity = host::Gravity::centre;
    if (style.shadow && host::isIos())
        rich.shadow = {.radius = kIosShadowRadius, .dy = kIosShadowDrop, .color = *style.shadow};

    auto picture = centred ? scene::olderTextRenderer().renderHtmlWithShadow(text, rich)
                           : scene::textRenderer().renderHtml(text, rich);
    if (picture)
        return std::move(*picture);
    host::logError("A text could not be rendered: {}", picture.error());
    return nullptr;
}

void appendPlain(const host::HtmlNode& node, std::string& plain) {
    // A node's own text goes before that of its children, which keeps the reading order.
    plain += node.tag == "br" ? "\n" : node.text;
    for (const auto& child : node.children)
        appendPlain(child, plain);
}

} // namespace

double TextStyle::scale() const {
    const bool sharp = sharpen == Sharpen::always || (sharpen == Sharpen::whenSmall && fontsize <= kLargestSmallSize);
    return sharp ? kSharpScale : 1;
}

LaidOutText::LaidOutText(std::string text, TextStyle style, TextFrame frame)
    : string_(std::move(text)), style_(std::move(style)), frame_(frame) {
    // The blank is stored, so string() of a Text made from an empty one gives " ".
    if (string_.empty())
        string_.push_back(' ');
    if (!style_.font.regular)
        style_.font.regular = host::defaultFont();
    picture_ = layOut(string_, style_, frame_);
    // At least one pixel each way, so that there is a bitmap to make even when the renderer
    // refused and the picture is null.
    pixels_ = {std::max(host::wholePixels(style_.width / style_.scale() + 2 * frame_.margin), 1),
               std::max(host::wholePixels((picture_ ? picture_->getHeight() : 0) + frame_.band), 1)};
}

Text::Text(std::string text, TextStyle style, TextFrame frame)
    : Text(LaidOutText(std::move(text), std::move(style), frame)) {}

Text::Text(LaidOutText text)
    : string_(std::move(text.string_)), style_(std::move(text.style_)), frame_(text.frame_),
      picture_(std::move(text.picture_)), pixels_(text.pixels_) {
    caption = plainText(string_);
    if (pixels_.height <= kTallestPicture) {
        load(renderRows(0, pixels_.height));
        // Shrinks a sharpened picture back to layout units: 1500 rows at scale 0.5 stand 750 high.
        setScale(style_.scale());
        picture_ = nullptr;
    } else {
        identifier = "Texts";
        resize(pixels_.width * style_.scale(), pixels_.height * style_.scale());
        // Rounded up so that no strip exceeds the limit: 2500 rows need 3.
        stripCount_ = static_cast<int>(std::ceil(pixels_.height / kTallestStrip));
        awaitStrip(0);
    }
}

host::Bitmap Text::renderRows(int top, int bottom) const {
    auto bitmap = host::Bitmap::newWithSize(pixels_.width, bottom - top).value();
    // Shifts the whole picture up by `top`, so that just the wanted rows fall inside the bitmap.
    // With a band of 10 and a top of 833 it is drawn at -823. Without a picture the rows get no
    // text.
    if (picture_)
        picture_->renderToBitmap(bitmap, frame_.margin + frame_.inset, frame_.band - top);
    return bitmap;
}

void Text::awaitStrip(int index) {
    // One strip is awaited at a time, and the picture is released after the last.
    if (index < stripCount_)
        stripTimer_.after(kStripDelay, [this, index] { addStrip(index); });
    else
        picture_ = nullptr;
}

void Text::addStrip(int index) {
    // Cut between whole rows, so that no seam shows.
    const auto edge = [this](std::int64_t strip) { return static_cast<int>(strip * pixels_.height / stripCount_); };
    const int top = edge(index);
    const int bottom = edge(index + 1);
    const auto strip = add<Image>(renderRows(top, bottom));
    strip->setScale(style_.scale());
    // The strip's centre measured from the node's centre: rows 0 to 833 of 2500 at scale 0.5 lie
    // at -416.75.
    strip->position.y = (top + bottom - pixels_.height) / 2.0 * style_.scale();
    awaitStrip(index + 1);
}

std::shared_ptr<Text> Text::newText(std::string text) {
    auto next = scene::make<Text>(std::move(text), style_, frame_);
    next->moveTo(x(), y());

    // A node of strips leaves the sharpening to them, so only what the owner has added to that is handed on.
    const double ownersScale = scale.x / (stripCount_ > 0 ? 1 : style_.scale());
    // A sharpened text at 0.25 was scaled by 0.5 by its owner, so a sharpened successor of one
    // piece gets 0.25 too.
    next->setScale(next->scale.x * ownersScale);
    removeSelf();
    return next;
}

void Text::stepTree() {
    stripTimer_.step();
    Image::stepTree();
}

void Text::unload() {
    // Stopped before the picture goes, so that no later strip is drawn without it.
    stripTimer_.stop();
    picture_ = nullptr;
    Image::unload();
}

void Text::paint() {
    // A node of strips has no bitmap of its own; its children do the drawing.
    if (stripCount_ == 0)
        Image::paint();
}

std::shared_ptr<Text> createText(std::string text, TextStyle style, TextFrame frame) {
    return createText(layOutText(std::move(text), std::move(style), frame));
}

LaidOutText layOutText(std::string text, TextStyle style, TextFrame frame) {
    // Bold parts fall back on the regular face. createCenterText passes its style on without this
    // step.
    if (!style.font.bold)
        style.font.bold = style.font.regular;
    return {std::move(text), std::move(style), frame};
}

std::shared_ptr<Text> createText(LaidOutText text) {
    return scene::make<Text>(std::move(text));
}

std::shared_ptr<Text> createCenterText(std::string text, TextStyle style) {
    return scene::make<Text>(std::move(text), std::move(style), centredFrame());
}

TextFrame centredFrame() {
    return {.align = TextFrame::Align::centre, .inset = host::isIos() ? kIosInset : 0};
}

double textHeight(std::string_view text, const TextStyle& style, const TextFrame& frame) {
    const auto picture = layOut(text, style, frame);
    // Counts the lines alone, without the frame's band, and gives 0 when the renderer refuses,
    // whereas LaidOutText::height includes the band and is at least one pixel.
    return picture ? picture->getHeight() * style.scale() : 0;
}

std::string escapeRichText(std::string_view plain) {
    std::string rich;
    // Starting as a line break makes a leading blank count as one at the start of a line. Two
    // blanks between letters become " &nbsp;".
    char previous = '\n';
    for (const char character : plain) {
        switch (character) {
        case '&': rich += "&amp;"; break;
        case '<': rich += "&lt;"; break;
        case '>': rich += "&gt;"; break;
        case '\n': rich += "<br>"; break;
        // Rich text drops a blank that starts a line or follows another.
        case ' ': rich += previous == ' ' || previous == '\n' ? "&nbsp;" : " "; break;
        default: rich += character;
        }
        previous = character;
    }
    return rich;
}

std::string plainText(std::string_view rich) {
    // A text with neither tags nor entities is already plain, so parsing is skipped.
    if (rich.find_first_of("<&") == std::string_view::npos)
        return std::string(rich);
    std::string plain;
    appendPlain(host::parseHtml(rich), plain);
    // Turns the hard blanks that escapeRichText writes back into ordinary ones.
    return replaceAll(plain, "\u00A0", " ");
}

} // namespace vosa::widgets
