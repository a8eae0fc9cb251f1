#include "desktop/desktop_test.h"
#include "desktop/text/wrapping.h"
#include "support/processor_time.h"
#include "support/repeated.h"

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

TEST(WrappedText, BreaksOnlyAWordWiderThanTheLineAndNeverInsideALetter) {
    const std::string longWord = "Note: " + std::string(200, 'w') + " after";
    const std::string accented = [] {
        std::string word;
        for (int letter = 0; letter < 100; ++letter)
            word += "e\u0301";
        return word;
    }();
    for (const std::string& text :
         {std::string("Short words and a Donaudampfschifffahrtsgesellschaft stay whole"), longWord, accented}) {
        const WrappedText wrapped(text, 300, 16);
        EXPECT_EQ(unbroken(wrapped.text()), text);
        EXPECT_EQ(wrapped.text().find(std::string(kBreak) + "\u0301"), std::string::npos);
        for (std::size_t at = 0; at < text.size(); ++at)
            ASSERT_EQ(wrapped.text()[wrapped.moved(at)], text[at]) << at;
    }
    EXPECT_EQ(WrappedText(longWord, 300, 16).text().substr(0, 14), "Note: wwww\u200Bw");
    EXPECT_EQ(WrappedText(longWord, 0, 16).text(), longWord);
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

// The byte offsets of the text at which Pango's layout lets the cursor stand.
std::set<std::size_t> cursorPlaces(PangoFonts& fonts, const std::string& text) {
    const auto layout = fonts.newLayout(fonts.getDefaultFont(), 16);
    pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
    int count = 0;
    const PangoLogAttr* places = pango_layout_get_log_attrs_readonly(layout.get(), &count);
    std::set<std::size_t> offsets;
    const char* at = text.c_str();
    for (int letter = 0; letter < count; ++letter, at = g_utf8_next_char(at)) {
        if (places[letter].is_cursor_position)
            offsets.insert(static_cast<std::size_t>(at - text.c_str()));
    }
    return offsets;
}

// Words of characters that are drawn as one from several code points, far wider than the line.
TEST_F(Wrapping, NoBreakFallsInsideACharacter) {
    const std::vector<std::pair<std::string, std::string>> kinds{
        {"thumbs up with a skin tone", "\U0001F44D\U0001F3FD"},
        {"flags", "\U0001F1EA\U0001F1EA"},
        {"tag flags", "\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F"},
        {"Hangul jamo", "\u1100\u1161\u11A8"},
        {"Prepend sequences", "\u0600\u0661"},
        {"families joined by joiners", "\U0001F468\u200D\U0001F469\u200D\U0001F467"},
        {"letters under marks", "e\u0301\u0323"},
    };
    for (const auto& [kind, character] : kinds) {
        const std::string text = "Before " + test::repeated(character, 150) + " after";
        const WrappedText wrapped(text, 200, 16);
        const auto places = cursorPlaces(host.platform().fonts, text);
        const auto inside =
            std::ranges::count_if(wrapped.breaks(), [&](std::size_t at) { return !places.contains(at); });
        EXPECT_EQ(inside, 0) << kind;
        EXPECT_GT(wrapped.breaks().size(), 20u) << kind;
        EXPECT_EQ(unbroken(wrapped.text()), text) << kind;
    }
}

// A character of endless marks or joiners is cut after as many code points as stream-safe text lets one hold, so
// that it is laid out in time that follows its length; a chain of letters and joiners breaks between its letters.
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
    for (const auto& [base, repeated] : std::vector<std::pair<std::string, std::string>>{
             {"a", "\u0301"}, {"a", "\u200Da"}, {"", "\U0001F468\u200D"}}) {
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
