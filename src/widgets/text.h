#pragma once

#include "host/picture.h"
#include "scene/image.h"
#include "scene/text/font_set.h"

#include <optional>

namespace vosa::widgets {

// When a text is rendered at twice its size and given scale 0.5.
enum class Sharpen { whenSmall, always, never }; // small is a size of at most 24

// Measures are in layout units.
struct TextStyle {
    double width = 0; // where lines wrap; the node is this wide whatever the text
    Color color = kWhite;
    double fontsize = 24;
    scene::FontSet font;
    Sharpen sharpen = Sharpen::whenSmall;
    std::optional<Color> shadow; // drawn only for a centred text on iOS

    double scale() const;
};

// How the lines lie in a text's picture. Measures are in its pixels.
struct TextFrame {
    enum class Align { left, centre };

    Align align = Align::left;
    double band = 0;     // empty rows above the first line
    double margin = 0;   // empty columns at each side, beyond the style's width
    double inset = 0;    // the same, taken off the style's width
    bool middle = false; // the text is placed by its centre, as in a row or a field, rather than by its top
};

// A rich text laid out and not yet drawn, so that its height can decide whether it is shown before any pixel is spent
// on it. A `Text` made from it does not lay it out again.
class LaidOutText {
public:
    // An empty text is one blank line.
    LaidOutText(std::string text, TextStyle style, TextFrame frame);

    // The height of the `Text` that it makes, in layout units.
    double height() const { return pixels_.height * style_.scale(); }

private:
    friend class Text;

    std::string string_;
    TextStyle style_;
    TextFrame frame_;
    std::unique_ptr<host::Picture> picture_; // null where the renderer refused
    PixelSize pixels_;
};

// A rich text (<br>, <b>, <i> and entities) as a picture. Its `caption` is the plain text. One that is too tall for a
// texture has its full size at once, and gains a strip every 100 ms.
class Text final : public scene::Image {
public:
    // An empty text is one blank line.
    Text(std::string text, TextStyle style, TextFrame frame);
    explicit Text(LaidOutText text);

    const std::string& string() const { return string_; }

    // Removes this node, and gives one like it with another text, in the same place, for the caller to add:
    // `title_ = add(title_->newText("..."));`
    [[nodiscard]] std::shared_ptr<Text> newText(std::string text);

    void stepTree() override;
    void unload() override;

private:
    void paint() override;
    bool paints() const override { return true; }
    host::Bitmap renderRows(int top, int bottom) const;
    void awaitStrip(int index);
    void addStrip(int index);

    std::string string_;
    TextStyle style_;
    TextFrame frame_;
    std::unique_ptr<host::Picture> picture_; // until all of it is drawn
    PixelSize pixels_;
    int stripCount_ = 0;
    scene::Animator stripTimer_; // not the node's own, which every fade stops
};

//     add(createText(texts.terms, {.width = 380, .color = rgb(0xC7C2BA), .fontsize = 20, .font = fonts().heading}));
std::shared_ptr<Text> createText(std::string text, TextStyle style, TextFrame frame = {});
// The two halves of `createText`.
LaidOutText layOutText(std::string text, TextStyle style, TextFrame frame = {});
std::shared_ptr<Text> createText(LaidOutText text);
std::shared_ptr<Text> createCenterText(std::string text, TextStyle style);

// The frame of `createCenterText`.
TextFrame centredFrame();

// How high the lines of a text are, in layout units.
double textHeight(std::string_view text, const TextStyle& style, const TextFrame& frame = {});

// The rich text that shows exactly the given characters. Whatever a person has typed goes through this.
std::string escapeRichText(std::string_view plain);

// What a rich text reads as. A line break is "\n".
std::string plainText(std::string_view rich);

} // namespace vosa::widgets
