#pragma once

#include "scene/text/font_set.h"

#include <string>
#include <vector>

// Lays out rich text by itself, for the platforms whose host does not. It knows paragraphs, line breaks and one bold
// style, wraps at spaces, and splits a word only when it is wider than a whole line. Measures are in pixels.
namespace vosa::scene::html_renderer {

struct Block {
    std::string text;
    double x = 0;
    double y = 0; // of the baseline
    host::Font font;
    double fontSize = 0;
};

struct Line {
    std::vector<Block> blocks;
    double width = 0;
    double height = 0;
    double ascent = 0;
    double y = 0; // of the baseline
};

struct TextLayout {
    std::vector<Line> lines;
    double width = 0;
    double height = 0;
};

struct Options {
    double layoutWidth = 0;
    double textSize = 12;
    double lineSpacing = 1;
    FontSet contentFonts;
};

TextLayout renderHtml(std::string_view htmlText, const Options& options);

// Moves every line to the middle of the layout's width.
void centreLines(TextLayout& layout);

} // namespace vosa::scene::html_renderer
