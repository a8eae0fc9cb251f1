#include "base/utf8.h"

#include <glib.h>
#include <gmock/gmock.h>

namespace vosa::utf8 {
namespace {

// The table of marks is the text library's own: every code point has the combining class that it gives.
TEST(Marks, AreTheTextLibrarysNonStarters) {
    for (char32_t codePoint = 0; codePoint < 0x110000; ++codePoint)
        ASSERT_EQ(isNonStarter(codePoint), g_unichar_combining_class(codePoint) != 0)
            << std::hex << static_cast<std::uint32_t>(codePoint);
}

TEST(Marks, AreCountedInRunsOfWholeCharacters) {
    const auto marks = [](const char* mark, int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += mark;
        return text;
    };
    const std::pair<std::string, std::size_t> cases[] = {
        {"", 0},
        {"plain text", 0},
        {"a" + marks("\u0301", 30), 30},
        {"a" + marks("\u0301", 3) + "b" + marks("\u0301", 2), 3},
        // A mark of its own script, of several bytes, and a starter between marks.
        {"\u05D0" + marks("\u05B0\u05B4", 20), 40},
        {marks("\u0301", 5) + "\u1100" + marks("\U0001E130", 6), 6},
        // A broken byte starts a new run.
        {marks("\u0301", 4) + "\xCC" + marks("\u0301", 4), 4},
    };
    for (const auto& [text, longest] : cases)
        EXPECT_EQ(longestNonStarterRun(text), longest) << text;
}

} // namespace
} // namespace vosa::utf8
