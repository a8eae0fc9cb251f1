#pragma once

#include <string>
#include <string_view>

// Counting and cutting texts by whole characters. A byte that belongs to no character counts as one.
namespace vosa::utf8 {

std::size_t length(std::string_view text);

// Up to `count` characters, starting at character `first` (from 0).
std::string_view substr(std::string_view text, std::size_t first, std::size_t count = std::string_view::npos);

std::string_view withoutLast(std::string_view text);

// The text with every broken sequence replaced by U+FFFD.
std::string repaired(std::string_view text);

// Whether a code point has a canonical combining class other than 0, as Unicode 15 gives it: a mark that is laid out
// with what comes before it.
bool isNonStarter(char32_t codePoint);

// The most non-starters that follow one another in the text. Unicode's stream-safe texts have at most 30 in a row
// (UAX #15), and a text layout's work on one cluster grows faster than its length.
std::size_t longestNonStarterRun(std::string_view text);
inline constexpr std::size_t kMostNonStarters = 30;

// How often the direction of the text changes, from left to right to right to left or back: a text layout's work on a
// line grows with the square of it. The blocks of the right-to-left scripts (Hebrew, Arabic, Syriac, Thaana, N'Ko and
// their kin, their presentation forms, and those beyond the first plane) count as right to left, and so does the
// right-to-left mark; ASCII but its letters, Latin-1's symbols and the general punctuation count as neither, and the
// rest as left to right. So every letter that the text library takes as strong counts as its direction, and the
// changes are never fewer than the library finds.
std::size_t directionChanges(std::string_view text);

// Upper case for a to z, the Estonian vowels and the Cyrillic letters. Every other letter stays as it is.
std::string uppercase(std::string_view text);

} // namespace vosa::utf8
