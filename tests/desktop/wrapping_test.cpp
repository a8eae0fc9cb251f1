#include "desktop/desktop_test.h"
#include "desktop/text/wrapping.h"
#include "support/processor_time.h"

namespace vosa::desktop {
namespace {

using test::processorTime;
using Wrapping = DesktopTest;

constexpr std::string_view kBreak = "\u200B";

// The given text, with the breaks that were put in taken out again.
std::string unbroken(std::string text) {
    for (std::size_t at = text.find(kBreak); at != std::string::npos; at = text.find(kBreak, at))
        text.erase(at, kBreak.size());
    return text;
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

} // namespace
} // namespace vosa::desktop
