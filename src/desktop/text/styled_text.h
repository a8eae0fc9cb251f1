#pragma once

#include <pango/pango.h>

#include <string>
#include <string_view>
#include <vector>

namespace vosa::desktop {

struct RunStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const RunStyle&) const = default;
};

// A paragraph on its way from markup to Pango. As in HTML, a run of white space is one space, and none starts a line.
class StyledText {
public:
    void append(std::string_view words, RunStyle style);
    void breakLine() { text_ += '\n'; }

    const std::string& text() const { return text_; }

    // Gives the layout this text, to be wrapped at the width.
    void applyTo(PangoLayout* layout, int pixelWidth) const;

    // The text in pieces of at most about that many bytes, cut as `pieceEnds` cuts it.
    std::vector<StyledText> split(std::size_t most) const;

private:
    struct Run {
        std::size_t start;
        std::size_t end;
        RunStyle style;
    };

    std::string text_;
    std::vector<Run> runs_;
};

// Where a text is cut into pieces of at most about that many bytes, each piece's end in turn: after a space where
// there is one near the end of a piece, else where Pango may end a line there, else where it lets the cursor stand.
std::vector<std::size_t> pieceEnds(std::string_view text, std::size_t most);

// Reads <br>, <b>, <i> and entities. Any other "<" or "&" is text, since what a family types comes this way too.
StyledText parseMarkup(std::string_view markup);

} // namespace vosa::desktop
