#pragma once

#include "base/c_ptr.h"

#include <pango/pango.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vosa::desktop {

// A text to be wrapped at words, and within a word only where the word is wider than a line, laid out in time that
// follows its length however it runs.
//
// Pango wraps a word that is wider than its line in time that grows with the square of the word's length, so such a
// word is given a place to break after every few letters instead, where Pango's own rules let the cursor stand, so
// that nothing that is drawn as one character is split. A shorter word stays whole. A character of more code points
// than stream-safe text allows (a letter under endless marks, a chain of joiners) is cut after that many. And Pango
// measures a run of text in one piece, in units that overflow at about two million pixels, so a long text is cut into
// runs.
class WrappedText {
public:
    // In the pixels of the line's width and of the font's size.
    WrappedText(std::string_view text, double lineWidth, double fontSize);

    using Attribute = CPtr<PangoAttribute, pango_attribute_destroy>;
    // Adds attributes of the wrapped text, at its offsets, in any order.
    using Styling = std::function<void(const WrappedText&, std::vector<Attribute>&)>;

    // Sets the layout's text, with the attributes that it has and those of the styling, and its width and wrapping
    // unless it is to be one line. It takes its font's size from it.
    static WrappedText setOn(PangoLayout* layout, std::string_view text, std::optional<double> lineWidth,
                             const Styling& styling = {});

    const std::string& text() const { return text_; }

    // Where a byte of the given text is in the wrapped one.
    std::size_t moved(std::size_t offset) const;
    // The given text's offsets that a break was put before, in order.
    const std::vector<std::size_t>& breaks() const { return breaks_; }

private:
    std::string text_;
    std::vector<std::size_t> breaks_; // the given text's offsets that a break was put before
    std::vector<std::size_t> cuts_;   // the wrapped text's offsets where a run ends
};

} // namespace vosa::desktop
