/*
 * Pins down the text helpers at their edges: characters of several bytes, broken input, number and
 * colour formats, and local time across a clock change.
 */
#include "base/color.h"
#include "base/strings.h"
#include "base/time.h"
#include "base/utf8.h"

#include <gmock/gmock.h>

namespace vosa {
namespace {

TEST(Utf8, CountsAndCutsWholeCharacters) {
    // Three letters, a comma, a space, six letters, a space and the apple make 13, though the
    // bytes are far more.
    EXPECT_EQ(utf8::length("õun, яблоко 🍎"), 13);
    EXPECT_EQ(utf8::substr("õun, яблоко", 5, 3), "ябл");
    EXPECT_EQ(utf8::substr("õun", 7), "");
    EXPECT_EQ(utf8::withoutLast("köö"), "kö");
    EXPECT_EQ(utf8::uppercase("šõäöü ёжя ß7"), "šÕÄÖÜ ЁЖЯ ß7");
}

TEST(Utf8, SurvivesBrokenSequences) {
    // The lone lead byte at the end counts as one character.
    EXPECT_EQ(utf8::length("a\xC3"), 2);
    EXPECT_EQ(utf8::repaired("\xFFä\xC3"), "\uFFFDä\uFFFD");
}

TEST(Strings, TrimsSplitsAndEncodes) {
    EXPECT_EQ(trim("\t a b\v\n"), "a b");
    EXPECT_THAT(split("a//b/", '/'), testing::ElementsAre("a", "", "b", ""));
    EXPECT_EQ(replaceAll("aXXa", "a", "aa"), "aaXXaa");
    EXPECT_EQ(percentEncode("a-1/?ä"), "a-1%2F%3F%C3%A4");
}

TEST(Strings, WritesAndReadsNumbers) {
    EXPECT_EQ(numberText(480), "480");
    // Fourteen significant digits are written: three before the point and eleven after.
    EXPECT_EQ(numberText(2560.0 / 3), "853.33333333333");
    EXPECT_EQ(parseNumber(" -1.5e2 "), -150);
    for (const char* bad : {"", "12a", "nan", "inf"})
        EXPECT_EQ(parseNumber(bad), std::nullopt) << bad;
}

TEST(Color, RoundTripsThroughItsText) {
    EXPECT_EQ(parseColor("#ff6319"), rgb(0xFF6319));
    EXPECT_EQ(rgb2hex(rgb(0x00CC66)), "00CC66");
    // "#-00001" has the right length, so only a check of each digit refuses it.
    for (const char* bad : {"", "FF6319", "#FF631", "#FF63zz", "#-00001"})
        EXPECT_EQ(parseColor(bad), std::nullopt) << bad;
}

TEST(LocalTime, FollowsDaylightSaving) {
    setenv("TZ", "EET-2EEST,M3.5.0/3,M10.5.0/4", 1);
    tzset();
    const Timestamp saturday = fromLocalTime({.year = 2026, .month = 3, .day = 28, .hour = 12});
    const Timestamp sunday = fromLocalTime({.year = 2026, .month = 3, .day = 29, .hour = 12});
    // The rule set above moves the clock forward on the last Sunday of March, here the 29th, so
    // noon to noon is an hour short.
    EXPECT_EQ(sunday - saturday, 23h);
    EXPECT_EQ(toLocalTime(sunday).weekday, 0);
    EXPECT_EQ(formatLocalTime(sunday, "%d.%m.%y %H:%M"), "29.03.26 12:00");
}

} // namespace
} // namespace vosa
