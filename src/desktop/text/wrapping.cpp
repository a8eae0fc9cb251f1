#include "desktop/text/wrapping.h"

#include "base/c_ptr.h"

#include <glib.h>

#include <algorithm>

namespace vosa::desktop {
namespace {

constexpr std::string_view kBreak = "\u200B"; // a space of no width
constexpr int kLettersBetweenBreaks = 4;
// No letter of any face is narrower than this share of its size, so that a word longer than a line holds letters of
// this width is sure to be wider.
constexpr double kNarrowestLetter = 0.1;
// Far shorter than two million pixels in any face and size.
constexpr std::size_t kLongestRun = 4000;

bool endsWord(gunichar letter) {
    return g_unichar_isspace(letter) || letter == 0x200B;
}

// Whether a break may stand before the letter without splitting what is drawn as one.
bool mayBreakBefore(gunichar letter, gunichar before) {
    constexpr gunichar kJoiner = 0x200D;
    return !g_unichar_ismark(letter) && letter != kJoiner && before != kJoiner;
}

} // namespace

WrappedText::WrappedText(std::string_view text, double lineWidth, double fontSize) {
    const double longest = lineWidth / (std::max(fontSize, 1.0) * kNarrowestLetter);
    text_.reserve(text.size());
    const char* const start = text.data();
    const char* const end = start + text.size();
    const auto next = [end](const char* at) { return std::min<const char*>(g_utf8_next_char(at), end); };
    const auto mayCut = [this] {
        if (text_.size() - (cuts_.empty() ? 0 : cuts_.back()) >= kLongestRun)
            cuts_.push_back(text_.size());
    };

    for (const char* word = start; word < end;) {
        const char* after = word;
        std::size_t letters = 0;
        while (after < end && !endsWord(g_utf8_get_char_validated(after, end - after))) {
            after = next(after);
            ++letters;
        }
        if (lineWidth > 0 && double(letters) > longest) {
            const char* piece = word;
            int sinceBreak = 0;
            gunichar before = 0;
            for (const char* at = word; at < after; at = next(at)) {
                const gunichar letter = g_utf8_get_char_validated(at, end - at);
                if (sinceBreak >= kLettersBetweenBreaks && mayBreakBefore(letter, before)) {
                    text_.append(piece, at);
                    text_ += kBreak;
                    breaks_.push_back(static_cast<std::size_t>(at - start));
                    mayCut();
                    piece = at;
                    sinceBreak = 0;
                }
                ++sinceBreak;
                before = letter;
            }
            text_.append(piece, after);
        } else {
            text_.append(word, after);
        }
        // The space or the end after the word.
        word = after < end ? next(after) : end;
        text_.append(after, word);
        mayCut();
    }
}

WrappedText WrappedText::setOn(PangoLayout* layout, std::string_view text, std::optional<double> lineWidth) {
    const PangoFontDescription* font = pango_layout_get_font_description(layout);
    const double fontSize = font ? pango_units_to_double(pango_font_description_get_size(font)) : 0;
    WrappedText wrapped(text, lineWidth.value_or(0), fontSize);

    // Runs that differ in an attribute, though in one that changes nothing, are measured apart.
    PangoAttrList* given = pango_layout_get_attributes(layout);
    const CPtr<PangoAttrList, pango_attr_list_unref> attributes(given ? pango_attr_list_copy(given)
                                                                      : pango_attr_list_new());
    for (std::size_t i = 0; i < wrapped.cuts_.size(); i += 2) {
        PangoAttribute* apart = pango_attr_letter_spacing_new(0);
        apart->start_index = wrapped.cuts_[i];
        apart->end_index = i + 1 < wrapped.cuts_.size() ? wrapped.cuts_[i + 1] : PANGO_ATTR_INDEX_TO_TEXT_END;
        pango_attr_list_insert(attributes.get(), apart);
    }

    pango_layout_set_text(layout, wrapped.text().c_str(), static_cast<int>(wrapped.text().size()));
    pango_layout_set_attributes(layout, attributes.get());
    pango_layout_set_width(layout, lineWidth ? pango_units_from_double(*lineWidth) : -1);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    return wrapped;
}

std::size_t WrappedText::moved(std::size_t offset) const {
    const auto before = std::ranges::upper_bound(breaks_, offset) - breaks_.begin();
    return offset + static_cast<std::size_t>(before) * kBreak.size();
}

} // namespace vosa::desktop
