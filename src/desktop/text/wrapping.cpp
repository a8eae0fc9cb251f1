#include "desktop/text/wrapping.h"

#include "base/c_ptr.h"
#include "desktop/graphics/g_ptr.h"

#include <glib.h>
#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <algorithm>

namespace vosa::desktop {
namespace {

constexpr std::string_view kBreak = "\u200B"; // a space of no width, which also ends a character
// No letter of any face is narrower than this share of its size, so that a stretch shorter than a line holds letters
// of this width is sure to fit on one.
constexpr double kNarrowestLetter = 0.1;
// Far shorter than two million pixels in any face and size.
constexpr std::size_t kLongestRun = 4000;
// The most code points that one character is let hold: a letter with the 30 marks that stream-safe text allows it,
// and more than the longest sequence of emoji that a face joins into one. Pango lays out a longer character in time
// that grows with the square of its length, so it is cut there.
constexpr std::size_t kLongestCharacter = 31;
// What a line filled here is kept short of, so that the rounding of Pango's own measure does not overfill it.
constexpr double kSlack = 1;

// Pango's rules of characters and lines: one entry for each code point, and one for the end.
std::vector<PangoLogAttr> logAttributes(std::string_view text, std::size_t codePoints) {
    std::vector<PangoLogAttr> places(codePoints + 1);
    pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1, pango_language_from_string("en"), places.data(),
                        static_cast<int>(places.size()));
    return places;
}

// ICU's grapheme clusters of a text, asked one stretch at a time.
class Graphemes {
public:
    explicit Graphemes(std::string_view text) {
        UErrorCode status = U_ZERO_ERROR;
        text_.reset(utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status));
        iterator_.reset(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status));
        if (U_SUCCESS(status))
            ubrk_setUText(iterator_.get(), text_.get(), &status);
        ready_ = U_SUCCESS(status);
    }

    // The boundaries after the start, up to and with the end, in order.
    std::vector<std::size_t> within(std::size_t start, std::size_t end) {
        std::vector<std::size_t> boundaries;
        if (!ready_)
            return boundaries;
        for (int32_t at = ubrk_following(iterator_.get(), static_cast<int32_t>(start));
             at != UBRK_DONE && std::size_t(at) <= end; at = ubrk_next(iterator_.get()))
            boundaries.push_back(std::size_t(at));
        return boundaries;
    }

private:
    CPtr<UText, utext_close> text_;
    CPtr<UBreakIterator, ubrk_close> iterator_;
    bool ready_ = false;
};

// Where lines must end within a stretch that gives no place to end one: at the last place between two characters
// before each line is full, or, where one character is wider than a line, right after it.
std::vector<std::size_t> linesOf(const std::vector<WrappedText::Cluster>& clusters,
                                 const std::vector<std::size_t>& graphemes, std::size_t start, double width) {
    std::vector<std::size_t> ends;
    struct Place {
        std::size_t at;
        double x;
    };
    std::optional<Place> last;
    std::size_t lineStart = start;
    double lineX = 0;
    double x = 0;
    auto grapheme = graphemes.begin();
    for (const WrappedText::Cluster& cluster : clusters) {
        grapheme = std::lower_bound(grapheme, graphemes.end(), cluster.start);
        if (cluster.start > lineStart && grapheme != graphemes.end() && *grapheme == cluster.start)
            last = Place{cluster.start, x};
        if (x + cluster.width - lineX > width && last) {
            ends.push_back(last->at);
            lineStart = last->at;
            lineX = last->x;
            last.reset();
        }
        x += cluster.width;
    }
    return ends;
}

} // namespace

WrappedText::WrappedText(std::string_view given, double lineWidth, double fontSize, const Shaping& shaping) {
    const std::string valid =
        g_utf8_validate(given.data(), static_cast<gssize>(given.size()), nullptr)
            ? std::string()
            : CPtr<char, g_free>(g_utf8_make_valid(given.data(), static_cast<gssize>(given.size()))).get();
    const std::string_view text = valid.empty() ? given : valid;
    std::vector<std::size_t> offsets; // of each code point, and the end
    offsets.reserve(text.size() + 1);
    for (const char* at = text.data(); at < text.data() + text.size(); at = g_utf8_next_char(at))
        offsets.push_back(static_cast<std::size_t>(at - text.data()));
    const std::size_t codePoints = offsets.size();
    offsets.push_back(text.size());
    const std::vector<PangoLogAttr> places = logAttributes(text, codePoints);

    // A character too long for Pango is cut.
    std::vector<std::size_t> breaks;
    for (std::size_t letter = 0, sincePlace = 0; letter < codePoints; ++letter) {
        sincePlace = places[letter].is_cursor_position ? 0 : sincePlace;
        if (sincePlace >= kLongestCharacter) {
            breaks.push_back(offsets[letter]);
            sincePlace = 0;
        }
        ++sincePlace;
    }

    // A stretch between two places where Pango may end a line, if it may be wider than one, gets ends of its own.
    std::vector<std::size_t> stretches; // where each starts
    const double longest = lineWidth / (std::max(fontSize, 1.0) * kNarrowestLetter);
    std::optional<Graphemes> graphemes;
    for (std::size_t first = 0; first < codePoints;) {
        std::size_t after = first + 1;
        while (after < codePoints && !places[after].is_line_break)
            ++after;
        stretches.push_back(offsets[first]);
        if (lineWidth > 0 && shaping && double(after - first) > longest) {
            const std::size_t start = offsets[first];
            const std::size_t end = offsets[after];
            if (!graphemes)
                graphemes.emplace(text);
            const auto ends = linesOf(shaping(text.substr(start, end - start), start), graphemes->within(start, end),
                                      start, lineWidth - kSlack);
            // Pango lets a line's last spaces hang past its end.
            std::ranges::copy_if(ends, std::back_inserter(breaks),
                                 [&](std::size_t at) { return !g_unichar_isspace(g_utf8_get_char(text.data() + at)); });
        }
        first = after;
    }
    std::ranges::sort(breaks);
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    breaks_ = breaks;

    // The text with its breaks, cut into runs where a stretch starts or a break was put.
    text_.reserve(text.size() + breaks.size() * kBreak.size());
    auto stretch = stretches.begin();
    std::size_t copied = 0;
    const auto copyTo = [&](std::size_t to) {
        for (; stretch != stretches.end() && *stretch <= to; ++stretch) {
            text_.append(text.substr(copied, *stretch - copied));
            copied = *stretch;
            if (text_.size() - (cuts_.empty() ? 0 : cuts_.back()) >= kLongestRun)
                cuts_.push_back(text_.size());
        }
        text_.append(text.substr(copied, to - copied));
        copied = to;
    };
    for (const std::size_t at : breaks) {
        copyTo(at);
        text_ += kBreak;
        if (text_.size() - (cuts_.empty() ? 0 : cuts_.back()) >= kLongestRun)
            cuts_.push_back(text_.size());
    }
    copyTo(text.size());
}

WrappedText WrappedText::setOn(PangoLayout* layout, std::string_view text, std::optional<double> lineWidth,
                               const Styling& styling) {
    const PangoFontDescription* font = pango_layout_get_font_description(layout);
    const double fontSize = font ? pango_units_to_double(pango_font_description_get_size(font)) : 0;

    std::vector<Attribute> all;
    if (PangoAttrList* given = pango_layout_get_attributes(layout)) {
        GSList* copies = pango_attr_list_get_attributes(given);
        for (GSList* item = copies; item; item = item->next)
            all.emplace_back(static_cast<PangoAttribute*>(item->data));
        g_slist_free(copies);
    }
    const std::size_t own = all.size();
    // The styling at the given text's offsets, for measuring a stretch as it is to be drawn.
    if (styling)
        styling(WrappedText(), all);

    // A stretch is measured on a line of its own, in pieces that Pango's units can hold.
    const auto shaping = [&](std::string_view stretch, std::size_t offset) {
        std::vector<Cluster> clusters;
        for (std::size_t start = 0; start < stretch.size();) {
            std::size_t end = std::min(stretch.size(), start + kLongestRun);
            while (end < stretch.size() && (static_cast<unsigned char>(stretch[end]) & 0xC0) == 0x80)
                --end;
            const GPtr<PangoLayout> line(pango_layout_new(pango_layout_get_context(layout)));
            pango_layout_set_font_description(line.get(), font);
            pango_layout_set_text(line.get(), stretch.data() + start, static_cast<int>(end - start));
            const std::size_t from = offset + start;
            const std::size_t to = offset + end;
            const CPtr<PangoAttrList, pango_attr_list_unref> attributes(pango_attr_list_new());
            for (const Attribute& attribute : all) {
                if (attribute->end_index <= from || attribute->start_index >= to)
                    continue;
                PangoAttribute* copy = pango_attribute_copy(attribute.get());
                copy->start_index = static_cast<guint>(std::max<std::size_t>(attribute->start_index, from) - from);
                copy->end_index = static_cast<guint>(std::min<std::size_t>(attribute->end_index, to) - from);
                pango_attr_list_change(attributes.get(), copy);
            }
            pango_layout_set_attributes(line.get(), attributes.get());
            const CPtr<PangoLayoutIter, pango_layout_iter_free> cluster(pango_layout_get_iter(line.get()));
            do {
                PangoRectangle logical{};
                pango_layout_iter_get_cluster_extents(cluster.get(), nullptr, &logical);
                clusters.push_back({from + static_cast<std::size_t>(pango_layout_iter_get_index(cluster.get())),
                                    pango_units_to_double(logical.width)});
            } while (pango_layout_iter_next_cluster(cluster.get()));
            start = end;
        }
        std::ranges::sort(clusters, {}, &Cluster::start);
        return clusters;
    };
    WrappedText wrapped(text, lineWidth.value_or(0), fontSize, shaping);

    all.resize(own);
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
