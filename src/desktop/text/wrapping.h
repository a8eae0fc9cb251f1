#pragma once

#include "base/c_ptr.h"

#include <pango/pango.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vosa::desktop {

// A text to be wrapped where Pango's own rules of lines allow, and within a stretch that they give no place to end a
// line only where a line must end, laid out in time that follows its length however it runs.
//
// Pango wraps a stretch that is wider than its line in time that grows with the square of its length, and breaks it
// where the cursor may stand, which may be inside what is drawn as one character (a conjunct, a ligature). So such a
// stretch is measured once on a line of its own, and given a place to break where each of its lines is full, between
// two characters that both the shaper's clusters and ICU's grapheme clusters keep apart. Everywhere else, as in Thai
// or Japanese, Pango's own places to end a line stay the only ones. A character of more code points than stream-safe
// text allows (a letter under endless marks, a chain of joiners) is cut after that many. And Pango measures a run of
// text in one piece, in units that overflow at about two million pixels, so a long text is cut into runs.
class WrappedText {
public:
    // A shaped cluster of the text: where it starts, in bytes, and its advance in pixels.
    struct Cluster {
        std::size_t start = 0;
        double width = 0;
    };
    // The clusters of a stretch of the text, which starts at that offset of it, in the order of the text.
    using Shaping = std::function<std::vector<Cluster>(std::string_view stretch, std::size_t offset)>;

    // In the pixels of the line's width and of the font's size. Without a width nothing is broken within a stretch.
    WrappedText(std::string_view text, double lineWidth, double fontSize, const Shaping& shaping);

    using Attribute = CPtr<PangoAttribute, pango_attribute_destroy>;
    // Adds attributes of the wrapped text, at its offsets, in any order.
    using Styling = std::function<void(const WrappedText&, std::vector<Attribute>&)>;

    // Sets the layout's text, with the attributes that it has and those of the styling, and its width and wrapping
    // unless it is to be one line. It takes its font's size and face from it.
    static WrappedText setOn(PangoLayout* layout, std::string_view text, std::optional<double> lineWidth,
                             const Styling& styling = {});

    const std::string& text() const { return text_; }

    // Where a byte of the given text is in the wrapped one.
    std::size_t moved(std::size_t offset) const;
    // The given text's offsets that a break was put before, in order.
    const std::vector<std::size_t>& breaks() const { return breaks_; }

private:
    WrappedText() = default;

    std::string text_;
    std::vector<std::size_t> breaks_; // the given text's offsets that a break was put before
    std::vector<std::size_t> cuts_;   // the wrapped text's offsets where a run ends
};

} // namespace vosa::desktop
