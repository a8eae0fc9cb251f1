#include "base/utf8.h"

#include <glib.h>
#include <gmock/gmock.h>
#include <pango/pango.h>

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

namespace vosa::utf8 {
namespace {

// Every letter that the text library lays out as strong counts with its direction, so that the changes of direction
// that it counts are never fewer than the library's.
TEST(Directions, CoverTheTextLibrarysStrongLetters) {
    const auto text = [](char32_t codePoint) {
        gchar bytes[8] = {};
        return std::string(bytes, static_cast<std::size_t>(g_unichar_to_utf8(codePoint, bytes)));
    };
    const std::string leftToRight = "a";
    const std::string rightToLeft = "\u05D0";
    for (char32_t codePoint = 0; codePoint < 0x110000; ++codePoint) {
        // This library lays out an unassigned code point from left to right, even in a right-to-left block.
        if (!g_unichar_validate(codePoint) || g_unichar_type(codePoint) == G_UNICODE_UNASSIGNED)
            continue;
        const std::string letter = text(codePoint);
// The text library's own answer for one character, which it still gives though it would rather lay out a whole text.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        const PangoDirection direction = pango_unichar_direction(codePoint);
#pragma GCC diagnostic pop
        const auto shown = static_cast<std::uint32_t>(codePoint);
        if (direction == PANGO_DIRECTION_LTR) {
            ASSERT_EQ(directionChanges(rightToLeft + letter), 1U) << std::hex << shown;
        } else if (direction == PANGO_DIRECTION_RTL) {
            ASSERT_EQ(directionChanges(leftToRight + letter), 1U) << std::hex << shown;
        }
    }
}

TEST(Directions, AreCountedBetweenStrongLetters) {
    const std::pair<std::string, std::size_t> cases[] = {
        {"", 0},
        {"plain text, 123", 0},
        {"\u05E9\u05DC\u05D5\u05DD", 0},
        {"abc \u05E9\u05DC\u05D5\u05DD, 42 def", 2},
        {"a\u05D0b\u05D1c", 4},
        // Neither digits nor punctuation change it, and a broken byte is nothing.
        {"a 1 2 . \xCC \u05D0", 1},
    };
    for (const auto& [line, changes] : cases)
        EXPECT_EQ(directionChanges(line), changes) << line;
}

} // namespace
} // namespace vosa::utf8
