#include "desktop/desktop_test.h"
#include "desktop/text/wrapping.h"
#include "support/processor_time.h"
#include "support/repeated.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <set>

namespace vosa::desktop {
namespace {

using test::processorTime;
using Wrapping = DesktopTest;

constexpr std::string_view kBreak = "\u200B";

// The given text, with the breaks that were put in taken out again.
std::string unbroken(std::string_view text) {
    std::string whole;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(kBreak, start), text.size());
        whole += text.substr(start, end - start);
        start = end + kBreak.size();
    }
    return whole;
}

// Ten times the letters take about ten times as long, where Pango's own wrapping takes a hundred times, and a word of
// two million pixels is still laid out.
TEST_F(Wrapping, AWordOfAnyLengthIsLaidOutInTimeThatFollowsItsLength) {
    PangoFonts& fonts = host.platform().fonts;
    const auto layOut = [&](std::size_t letters) {
        const auto layout = fonts.newLayout(fonts.getDefaultFont(), 32);
        const auto before = processorTime();
        WrappedText::setOn(layout.get(), "A word: " + std::string(letters, 'w'), 576);
        int height = 0;
        pango_layout_get_pixel_size(layout.get(), nullptr, &height);
        return std::pair{processorTime() - before, height};
    };
    const auto [shortTime, shortHeight] = layOut(10'000);
    const auto [longTime, longHeight] = layOut(100'000);
    EXPECT_LT(longTime, 25 * shortTime + 50ms);
    EXPECT_GT(longHeight, 9 * shortHeight);
}

// Where ICU's character iterator puts the boundaries of grapheme clusters in the text.
std::set<std::size_t> graphemeBoundaries(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    UBreakIterator* characters = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
    ubrk_setUText(characters, utext, &status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    std::set<std::size_t> boundaries;
    for (int32_t at = ubrk_first(characters); at != UBRK_DONE; at = ubrk_next(characters))
        boundaries.insert(static_cast<std::size_t>(at));
    ubrk_close(characters);
    utext_close(utext);
    return boundaries;
}

// Where the shaper's clusters start, with the text laid out on one line, as Pango alone shapes it.
std::set<std::size_t> clusterStarts(PangoLayout* layout) {
    std::set<std::size_t> starts;
    PangoLayoutIter* cluster = pango_layout_get_iter(layout);
    do {
        starts.insert(static_cast<std::size_t>(pango_layout_iter_get_index(cluster)));
    } while (pango_layout_iter_next_cluster(cluster));
    pango_layout_iter_free(cluster);
    return starts;
}

// Where the lines of a laid out text start, after the first.
std::vector<std::size_t> lineStarts(PangoLayout* layout) {
    std::vector<std::size_t> starts;
    for (GSList* line = pango_layout_get_lines_readonly(layout); line; line = line->next) {
        const auto start = static_cast<std::size_t>(static_cast<PangoLayoutLine*>(line->data)->start_index);
        if (start > 0)
            starts.push_back(start);
    }
    return starts;
}

constexpr double kLineWidth = 200;
constexpr double kTextSize = 16;

// Stretches far wider than the line, of characters that are drawn as one from several code points, of letters that
// the face draws as one, and of prose without spaces. A break is put only where a line ends, and only between two
// characters that both ICU and the shaper keep apart; prose whose script has its own places to end a line keeps them.
TEST_F(Wrapping, BreaksFallOnlyWhereALineEndsAndBetweenCharacters) {
    const std::vector<std::pair<std::string, std::string>> kinds{
        {"Latin letters", "w"},
        {"the ligature ffi", "ffi"},
        {"Devanagari conjuncts", "\u0915\u094D\u0937"},
        {"Devanagari conjuncts with a vowel", "\u0938\u094D\u0924\u093E"},
        {"Bengali conjuncts", "\u0995\u09CD\u09B7"},
        {"Arabic lam-alef", "\u0644\u0627"},
        {"thumbs up with a skin tone", "\U0001F44D\U0001F3FD"},
        {"flags", "\U0001F1EA\U0001F1EA"},
        {"tag flags", "\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F"},
        {"families joined by joiners", "\U0001F468\u200D\U0001F469\u200D\U0001F467"},
        {"Hangul jamo", "\u1100\u1161\u11A8"},
        {"Prepend sequences", "\u0600\u0661"},
        {"letters under marks", "e\u0301\u0323"},
        {"letters and joiners", "a\u200D"},
    };
    PangoFonts& fonts = host.platform().fonts;
    for (const auto& [kind, character] : kinds) {
        const std::string text = "Before " + test::repeated(character, 150) + " after";
        const auto wrappedLayout = fonts.newLayout(fonts.getDefaultFont(), kTextSize);
        const WrappedText wrapped = WrappedText::setOn(wrappedLayout.get(), text, kLineWidth);
        EXPECT_EQ(unbroken(wrapped.text()), text) << kind;
        for (std::size_t at = 0; at < text.size(); ++at)
            ASSERT_EQ(wrapped.text()[wrapped.moved(at)], text[at]) << kind << " at " << at;

        const auto shaped = fonts.newLayout(fonts.getDefaultFont(), kTextSize);
        pango_layout_set_text(shaped.get(), text.c_str(), static_cast<int>(text.size()));
        const auto clusters = clusterStarts(shaped.get());
        const auto graphemes = graphemeBoundaries(text);
        const auto lines = lineStarts(wrappedLayout.get());
        EXPECT_GT(lines.size(), 2u) << kind;
        for (const std::size_t at : wrapped.breaks()) {
            EXPECT_TRUE(graphemes.contains(at)) << kind << ": inside a grapheme cluster at " << at;
            EXPECT_TRUE(clusters.contains(at)) << kind << ": inside a shaped cluster at " << at;
            const std::size_t after = wrapped.moved(at);
            EXPECT_TRUE(std::ranges::count(lines, after) + std::ranges::count(lines, after - kBreak.size()) > 0)
                << kind << ": a break at " << at << " where no line ends";
        }
    }
}

// Thai and Japanese have no spaces, but Pango knows where their lines may end, and they end only there: never inside
// a Thai word, and never before a Japanese full stop or closing quote.
TEST_F(Wrapping, ProseWithoutSpacesWrapsWherePangoWouldWrapIt) {
    const std::vector<std::pair<std::string, std::string>> kinds{
        {"Thai", "\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22\u0e40\u0e1b\u0e47\u0e19\u0e20\u0e32\u0e29\u0e32"
                 "\u0e17\u0e35\u0e48\u0e44\u0e21\u0e48\u0e21\u0e35\u0e01\u0e32\u0e23\u0e40\u0e27\u0e49\u0e19"
                 "\u0e27\u0e23\u0e23\u0e04\u0e23\u0e30\u0e2b\u0e27\u0e48\u0e32\u0e07\u0e04\u0e33"},
        {"Japanese", "\u4eca\u65e5\u306f\u826f\u3044\u5929\u6c17\u3067\u3059\u3002\u300c\u6563\u6b69\u306b"
                     "\u884c\u304d\u307e\u3057\u3087\u3046\u300d\u3068\u5f7c\u306f\u8a00\u3063\u305f\u3002"},
    };
    PangoFonts& fonts = host.platform().fonts;
    for (const auto& [kind, sentence] : kinds) {
        const std::string text = test::repeated(sentence, 60);
        const auto own = fonts.newLayout(fonts.getDefaultFont(), kTextSize);
        pango_layout_set_text(own.get(), text.c_str(), static_cast<int>(text.size()));
        pango_layout_set_width(own.get(), pango_units_from_double(kLineWidth));
        pango_layout_set_wrap(own.get(), PANGO_WRAP_WORD_CHAR);

        const auto layout = fonts.newLayout(fonts.getDefaultFont(), kTextSize);
        const WrappedText wrapped = WrappedText::setOn(layout.get(), text, kLineWidth);
        std::vector<std::size_t> expected;
        for (const std::size_t start : lineStarts(own.get()))
            expected.push_back(wrapped.moved(start));
        EXPECT_GT(expected.size(), 10u) << kind;
        EXPECT_EQ(lineStarts(layout.get()), expected) << kind;
        for (const std::size_t start : lineStarts(layout.get())) {
            const std::string_view next = std::string_view(wrapped.text()).substr(start);
            EXPECT_FALSE(next.starts_with("\u3002") || next.starts_with("\u300d")) << kind << " at " << start;
        }
    }
}

// A character of endless marks or joiners is cut after as many code points as stream-safe text lets one hold, so
// that it is laid out in time that follows its length.
TEST_F(Wrapping, ACharacterOfEndlessMarksOrJoinersIsCut) {
    PangoFonts& fonts = host.platform().fonts;
    const auto layOut = [&](const std::string& word) {
        const auto layout = fonts.newLayout(fonts.getDefaultFont(), 16);
        const auto before = processorTime();
        const WrappedText wrapped = WrappedText::setOn(layout.get(), word, 576);
        int height = 0;
        pango_layout_get_pixel_size(layout.get(), nullptr, &height);
        const auto spent = processorTime() - before;
        EXPECT_GT(height, 0);
        EXPECT_EQ(unbroken(wrapped.text()), word);
        return std::pair{spent, wrapped.text()};
    };
    for (const auto& [base, repeated] :
         std::vector<std::pair<std::string, std::string>>{{"a", "\u0301"}, {"", "\U0001F468\u200D"}}) {
        const auto [shortTime, shortText] = layOut(base + test::repeated(repeated, 10'000));
        const auto [longTime, cut] = layOut(base + test::repeated(repeated, 100'000));
        EXPECT_LT(longTime, 25 * shortTime + 50ms) << repeated;

        std::size_t longest = 0;
        for (std::size_t start = 0; start < cut.size();) {
            const std::size_t end = std::min(cut.find(kBreak, start), cut.size());
            const std::string_view piece = std::string_view(cut).substr(start, end - start);
            longest = std::max(longest, std::size_t(g_utf8_strlen(piece.data(), gssize(piece.size()))));
            start = end + kBreak.size();
        }
        EXPECT_LE(longest, 31u) << repeated;
    }
}

} // namespace
} // namespace vosa::desktop
