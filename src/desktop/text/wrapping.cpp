#include "desktop/text/wrapping.h"

#include "base/c_ptr.h"

#include <glib.h>

#include <algorithm>

namespace vosa::desktop {
namespace {

constexpr std::string_view kBreak = "\u200B"; // a space of no width, which also ends a character
constexpr int kLettersBetweenBreaks = 4;
// No letter of any face is narrower than this share of its size, so that a word longer than a line holds letters of
// this width is sure to be wider.
constexpr double kNarrowestLetter = 0.1;
// Far shorter than two million pixels in any face and size.
constexpr std::size_t kLongestRun = 4000;
// The most code points that one character is let hold: a letter with the 30 marks that stream-safe text allows it,
// and more than the longest sequence of emoji that a face joins into one. Pango lays out a longer character in time
// that grows with the square of its length, so it is cut there.
constexpr std::size_t kLongestCharacter = 31;

bool endsWord(gunichar letter) {
    return g_unichar_isspace(letter) || letter == 0x200B;
}

// Where Pango's own rules of characters let the cursor stand: one entry for each code point, and one for the end.
std::vector<PangoLogAttr> cursorPlaces(std::string_view text) {
    const auto count = static_cast<std::size_t>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
    std::vector<PangoLogAttr> places(count + 1);
    pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1, pango_language_from_string("en"), places.data(),
                        static_cast<int>(places.size()));
    return places;
}

} // namespace

WrappedText::WrappedText(std::string_view given, double lineWidth, double fontSize) {
    const std::string valid =
        g_utf8_validate(given.data(), static_cast<gssize>(given.size()), nullptr)
            ? std::string()
            : CPtr<char, g_free>(g_utf8_make_valid(given.data(), static_cast<gssize>(given.size()))).get();
    const std::string_view text = valid.empty() ? given : valid;
    const std::vector<PangoLogAttr> places = cursorPlaces(text);

    const double longest = lineWidth / (std::max(fontSize, 1.0) * kNarrowestLetter);
    text_.reserve(text.size());
    const char* const start = text.data();
    const char* const end = start + text.size();
    const auto next = [](const char* at) { return g_utf8_next_char(at); };
    const auto mayCut = [this] {
        if (text_.size() - (cuts_.empty() ? 0 : cuts_.back()) >= kLongestRun)
            cuts_.push_back(text_.size());
    };

    std::size_t letter = 0;     // the index of `at` among the code points
    std::size_t sincePlace = 0; // code points since the cursor could last stand
    const char* piece = start;  // the start of what is still to be copied
    const auto breakBefore = [&](const char* at) {
        text_.append(piece, at);
        text_ += kBreak;
        breaks_.push_back(static_cast<std::size_t>(at - start));
        mayCut();
        piece = at;
    };

    for (const char* word = start; word < end;) {
        const char* after = word;
        std::size_t letters = 0;
        while (after < end && !endsWord(g_utf8_get_char(after))) {
            after = next(after);
            ++letters;
        }
        const bool breaksWithin = lineWidth > 0 && double(letters) > longest;
        int sinceBreak = 0;
        for (const char* at = word; at < after; at = next(at), ++letter) {
            const bool place = places[letter].is_cursor_position;
            sincePlace = place ? 0 : sincePlace;
            if (at != word && ((breaksWithin && place && sinceBreak >= kLettersBetweenBreaks) ||
                               (!place && sincePlace >= kLongestCharacter))) {
                breakBefore(at);
                sinceBreak = 0;
                sincePlace = 0;
            }
            ++sinceBreak;
            ++sincePlace;
        }
        // The space or the end after the word.
        word = after < end ? next(after) : end;
        letter += after < end ? 1 : 0;
        sincePlace = 0;
        text_.append(piece, word);
        piece = word;
        mayCut();
    }
}

WrappedText WrappedText::setOn(PangoLayout* layout, std::string_view text, std::optional<double> lineWidth,
                               const Styling& styling) {
    const PangoFontDescription* font = pango_layout_get_font_description(layout);
    const double fontSize = font ? pango_units_to_double(pango_font_description_get_size(font)) : 0;
    WrappedText wrapped(text, lineWidth.value_or(0), fontSize);

    std::vector<Attribute> all;
    if (PangoAttrList* given = pango_layout_get_attributes(layout)) {
        GSList* copies = pango_attr_list_get_attributes(given);
        for (GSList* item = copies; item; item = item->next)
            all.emplace_back(static_cast<PangoAttribute*>(item->data));
        g_slist_free(copies);
    }
    // Runs that differ in an attribute, though in one that changes nothing, are measured apart.
    for (std::size_t i = 0; i < wrapped.cuts_.size(); i += 2) {
        Attribute& apart = all.emplace_back(pango_attr_letter_spacing_new(0));
        apart->start_index = static_cast<guint>(wrapped.cuts_[i]);
        apart->end_index =
            i + 1 < wrapped.cuts_.size() ? static_cast<guint>(wrapped.cuts_[i + 1]) : PANGO_ATTR_INDEX_TO_TEXT_END;
    }
    if (styling)
        styling(wrapped, all);

    // Pango inserts an attribute by a walk along its list unless it starts where the last one does or later, so that
    // the list is built in order of starts, in time that follows its length.
    std::ranges::stable_sort(all, {}, [](const Attribute& attribute) { return attribute->start_index; });
    const CPtr<PangoAttrList, pango_attr_list_unref> attributes(pango_attr_list_new());
    for (Attribute& attribute : all)
        pango_attr_list_insert(attributes.get(), attribute.release());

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
