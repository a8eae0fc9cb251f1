/*
 * Turns light markup into text with style runs, cuts it into pieces and puts it on a Pango layout.
 * `parseMarkup` repairs the bytes and hands them to a reader, which sends words and decoded
 * entities through `append`, where white space collapses and runs are recorded in ascending order
 * without overlap. `split` and `applyTo` both rely on those byte offsets: one rebases them to a
 * piece, the other shifts them past the breaks that wrapping inserts.
 */
#include "desktop/text/styled_text.h"

#include "base/c_ptr.h"
#include "base/strings.h"
#include "base/utf8.h"
#include "desktop/text/wrapping.h"
#include "host/html.h"

namespace vosa::desktop {
namespace {

constexpr std::size_t kLongestToken = 34;
// Pango counts 1024 units to a pixel, so this width comes to 2^30 units, which an int still holds;
// twice the width would overflow it.
constexpr int kMaxPixelWidth = 1 << 20;

// The start of the text up to the closing character, if that comes soon enough for a tag or an entity.
std::string_view tokenUpTo(std::string_view text, char closing) {
    // The limit includes the closing character, so a stray "<" or "&" costs a look at 34 bytes at
    // most, however long the text after it.
    const std::size_t end = text.substr(0, kLongestToken).find(closing);
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::optional<std::string> decodeEntity(std::string_view entity) {
    const auto isNamePart = [](unsigned char byte) { return std::isalnum(byte) || byte == '#'; };
    if (entity.size() < 3 || !std::ranges::all_of(entity.substr(1, entity.size() - 2), isNamePart))
        return std::nullopt;
    // The parser leaves all or the tail of an unknown name as it is.
    std::string decoded = host::parseHtml(entity).allText();
    // A single ";" passes, since "&#59;" stands for one.
    if (decoded.size() > 1 && decoded.ends_with(';'))
        return std::nullopt;
    return decoded;
}

// The text up to the start of its last code point, if that is cut off.
std::string_view wholeCodePoints(std::string_view text, std::size_t end) {
    // With `end` at 8 and a two-byte letter in bytes 7 and 8, this steps back to 7.
    while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// Where the last piece of the text had best start: where Pango may end a line, as between two Thai words, or else
// where the cursor may stand before the last character, or within a single character, such as a letter under endless
// marks, where its last code point starts.
std::size_t lastPieceStart(std::string_view text) {
    const auto letters = static_cast<std::size_t>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
    std::vector<PangoLogAttr> places(letters + 1);
    pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1, pango_language_from_string("en"), places.data(),
                        static_cast<int>(places.size()));
    std::size_t line = 0;
    std::size_t character = 0;
    std::size_t codePoint = 0;
    std::size_t offset = 0;
    for (std::size_t letter = 0; letter < letters; ++letter) {
        if (letter > 0) {
            codePoint = offset;
            character = places[letter].is_cursor_position ? offset : character;
            line = places[letter].is_line_break ? offset : line;
        }
        offset = static_cast<std::size_t>(g_utf8_next_char(text.data() + offset) - text.data());
    }
    // A line end in the first half would leave a tiny piece, so it is passed over. The last
    // character may go on beyond this window, hence the cut before it. A lone code point gives the
    // whole size, so the caller still moves forward.
    return line > text.size() / 2 ? line : character > 0 ? character : codePoint > 0 ? codePoint : text.size();
}

class MarkupReader {
public:
    StyledText read(std::string_view rest) {
        while (!rest.empty()) {
            std::size_t taken = rest[0] == '<' ? takeTag(rest) : rest[0] == '&' ? takeEntity(rest) : 0;
            if (taken == 0) {
                // Searching from 1 takes a refused "<" or "&" as text and keeps the loop moving.
                taken = std::min(rest.find_first_of("<&", 1), rest.size());
                append(rest.substr(0, taken));
            }
            rest.remove_prefix(taken);
        }
        return std::move(text_);
    }

private:
    std::size_t takeTag(std::string_view rest) {
        const std::string tag = asciiLower(tokenUpTo(rest, '>'));
        if (tag == "<br>" || tag == "<br/>" || tag == "<br />")
            text_.breakLine();
        else if (tag == "<b>" || tag == "</b>")
            bold_ = tag == "<b>";
        else if (tag == "<i>" || tag == "</i>")
            italic_ = tag == "<i>";
        else
            return 0;
        return tag.size();
    }

    std::size_t takeEntity(std::string_view rest) {
        const std::string_view entity = tokenUpTo(rest, ';');
        const auto decoded = decodeEntity(entity);
        if (!decoded)
            return 0;
        // Decoded text skips the tag check, so "&lt;b>" shows as "<b>" and turns nothing bold.
        append(*decoded);
        return entity.size();
    }

    void append(std::string_view words) { text_.append(words, {.bold = bold_, .italic = italic_}); }

    StyledText text_;
    bool bold_ = false;
    bool italic_ = false;
};

} // namespace

// White space collapses across calls too: after "a ", appending " b" gives "a b". The unsigned
// comparison keeps bytes of 0x80 and above, which a signed char would make negative, from counting
// as spaces.
void StyledText::append(std::string_view words, RunStyle style) {
    const std::size_t start = text_.size();
    for (const char byte : words) {
        if (static_cast<unsigned char>(byte) > ' ')
            text_ += byte;
        else if (!text_.empty() && text_.back() != ' ' && text_.back() != '\n')
            text_ += ' ';
    }
    if (style == RunStyle{} || start == text_.size())
        return;
    // Touching runs of one style merge, so words that arrive in several calls make one run.
    if (!runs_.empty() && runs_.back().end == start && runs_.back().style == style)
        runs_.back().end = text_.size();
    else
        runs_.push_back({start, text_.size(), style});
}

std::vector<std::size_t> pieceEnds(std::string_view text, std::size_t most) {
    // A code point takes up to 4 bytes, so a window of 8 cut back to a whole one still holds text.
    most = std::max<std::size_t>(most, 8);
    std::vector<std::size_t> ends;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.size();
        if (end - start > most) {
            const std::string_view window = wholeCodePoints(text.substr(start), most);
            const std::size_t space = window.find_last_of(" \n");
            // For "hello world" and 8, the window is "hello wo"; its space at 5 is past the
            // middle, so the ends are 6 and 11.
            end = start + (space != std::string_view::npos && space >= most / 2 ? space + 1 : lastPieceStart(window));
        }
        ends.push_back(end);
        start = end;
    }
    return ends;
}

std::vector<StyledText> StyledText::split(std::size_t most) const {
    std::vector<StyledText> pieces;
    std::size_t run = 0;
    std::size_t start = 0;
    for (const std::size_t end : pieceEnds(text_, most)) {
        StyledText& piece = pieces.emplace_back();
        piece.text_ = text_.substr(start, end - start);
        for (; run < runs_.size() && runs_[run].start < end; ++run) {
            const Run& whole = runs_[run];
            piece.runs_.push_back(
                {std::max(whole.start, start) - start, std::min(whole.end, end) - start, whole.style});
            // A run that crosses the cut stays current for the next piece: 4 to 10 cut at 6 gives
            // 4 to 6 here, then 0 to 4.
            if (whole.end > end)
                break;
        }
        start = end;
    }
    return pieces;
}

void StyledText::applyTo(PangoLayout* layout, int pixelWidth) const {
    // `setOn` calls this twice: first with an empty `WrappedText`, whose `moved` changes nothing,
    // to measure, then with the wrapped text. It must therefore keep no state between calls.
    const auto styling = [this](const WrappedText& wrapped, std::vector<WrappedText::Attribute>& attributes) {
        attributes.emplace_back(pango_attr_insert_hyphens_new(FALSE));
        for (const Run& run : runs_) {
            const auto add = [&](PangoAttribute* attribute) {
                // With one break put before offset 6, a run from 4 to 10 becomes 4 to 13, as a
                // break is three bytes.
                attribute->start_index = static_cast<guint>(wrapped.moved(run.start));
                attribute->end_index = static_cast<guint>(wrapped.moved(run.end));
                attributes.emplace_back(attribute);
            };
            if (run.style.bold)
                add(pango_attr_weight_new(PANGO_WEIGHT_BOLD));
            if (run.style.italic)
                add(pango_attr_style_new(PANGO_STYLE_ITALIC));
            if (run.style.underline)
                add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        }
    };
    // A width of zero or less becomes 1.
    WrappedText::setOn(layout, text_, std::clamp(pixelWidth, 1, kMaxPixelWidth), styling);
}

StyledText parseMarkup(std::string_view markup) {
    return MarkupReader().read(utf8::repaired(markup));
}

} // namespace vosa::desktop
