#pragma once

#include <pango/pango.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vosa::desktop {

// A text to be wrapped at words, and within a word only where the word is wider than a line, laid out in time that
// follows its length however it runs.
//
// Pango wraps a word that is wider than its line in time that grows with the square of the word's length, so such a
// word is given a place to break after every few letters instead. A shorter word stays whole. And Pango measures a
// run of text in one piece, in units that overflow at about two million pixels, so a long text is cut into runs.
class WrappedText {
public:
    // In the pixels of the line's width and of the font's size.
    WrappedText(std::string_view text, double lineWidth, double fontSize);

    // Sets the layout's text, with the attributes that it has, and its width and wrapping unless it is to be one
    // line. It takes its font's size from it.
    static WrappedText setOn(PangoLayout* layout, std::string_view text, std::optional<double> lineWidth);

    const std::string& text() const { return text_; }

    // Where a byte of the given text is in the wrapped one.
    std::size_t moved(std::size_t offset) const;

private:
    std::string text_;
    std::vector<std::size_t> breaks_; // the given text's offsets that a break was put before
    std::vector<std::size_t> cuts_;   // the wrapped text's offsets where a run ends
};

} // namespace vosa::desktop
