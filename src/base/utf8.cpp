/*
 * Walks UTF-8 texts character by character to count, cut, repair and upper-case them, and to
 * measure what makes a text costly to lay out. The walks over bytes step by firstSize, which gives
 * at least 1 even for a broken byte, so broken input does not stop a loop. Code points are decoded
 * only from pieces known to be valid, or after repaired has run. No state is kept, and the
 * functions that return views point into the caller's text.
 */
#include "base/utf8.h"

#include <utf8.h>

#include <algorithm>
#include <array>
#include <utility>

namespace vosa::utf8 {
namespace {

// The size in bytes of the character that the text starts with.
std::size_t firstSize(std::string_view text) {
    constexpr std::size_t kLongest = 4;
    // Tries 1 to 4 bytes in turn; the first valid prefix is exactly one character, as a shorter
    // one would have returned before. For é, the bytes C3 A9, size 1 fails and size 2 is returned.
    for (std::size_t size = 1; size <= std::min(kLongest, text.size()); ++size) {
        if (::utf8::is_valid(text.begin(), text.begin() + size))
            return size;
    }
    // A broken or cut-off character is passed one byte at a time. An empty text gets 1 as well, so
    // callers test for the end first.
    return 1;
}

// The byte offset at which the given number of characters ends, or the size of the text if it has
// fewer, so it is always a valid place to cut.
std::size_t offsetOf(std::string_view text, std::size_t characters) {
    std::size_t offset = 0;
    for (; characters > 0 && offset < text.size(); --characters)
        offset += firstSize(text.substr(offset));
    return offset;
}

// The letters of the app's three languages. Russian headings are upper-cased as the others are, ё included.
char32_t upper(char32_t letter) {
    const bool isLower = (letter >= U'a' && letter <= U'z') || (letter >= U'а' && letter <= U'я') ||
                         std::u32string_view(U"äõöü").find(letter) != std::u32string_view::npos;
    // All of these lie 0x20 above their capitals: я is U+044F and Я is U+042F, ü is U+00FC and Ü
    // is U+00DC.
    if (isLower)
        return letter - (U'a' - U'A');
    // This row lies 0x50 above its capitals instead: ё, U+0451, becomes Ё, U+0401.
    return letter >= U'ѐ' && letter <= U'џ' ? letter - (U'ѐ' - U'Ѐ') : letter;
}

// The ranges of the code points whose canonical combining class is not 0, in order.
constexpr std::pair<char32_t, char32_t> kNonStarters[] = {
    {0x300, 0x34E},     {0x350, 0x36F},     {0x483, 0x487},     {0x591, 0x5BD},     {0x5BF, 0x5BF},
    {0x5C1, 0x5C2},     {0x5C4, 0x5C5},     {0x5C7, 0x5C7},     {0x610, 0x61A},     {0x64B, 0x65F},
    {0x670, 0x670},     {0x6D6, 0x6DC},     {0x6DF, 0x6E4},     {0x6E7, 0x6E8},     {0x6EA, 0x6ED},
    {0x711, 0x711},     {0x730, 0x74A},     {0x7EB, 0x7F3},     {0x7FD, 0x7FD},     {0x816, 0x819},
    {0x81B, 0x823},     {0x825, 0x827},     {0x829, 0x82D},     {0x859, 0x85B},     {0x898, 0x89F},
    {0x8CA, 0x8E1},     {0x8E3, 0x8FF},     {0x93C, 0x93C},     {0x94D, 0x94D},     {0x951, 0x954},
    {0x9BC, 0x9BC},     {0x9CD, 0x9CD},     {0x9FE, 0x9FE},     {0xA3C, 0xA3C},     {0xA4D, 0xA4D},
    {0xABC, 0xABC},     {0xACD, 0xACD},     {0xB3C, 0xB3C},     {0xB4D, 0xB4D},     {0xBCD, 0xBCD},
    {0xC3C, 0xC3C},     {0xC4D, 0xC4D},     {0xC55, 0xC56},     {0xCBC, 0xCBC},     {0xCCD, 0xCCD},
    {0xD3B, 0xD3C},     {0xD4D, 0xD4D},     {0xDCA, 0xDCA},     {0xE38, 0xE3A},     {0xE48, 0xE4B},
    {0xEB8, 0xEBA},     {0xEC8, 0xECB},     {0xF18, 0xF19},     {0xF35, 0xF35},     {0xF37, 0xF37},
    {0xF39, 0xF39},     {0xF71, 0xF72},     {0xF74, 0xF74},     {0xF7A, 0xF7D},     {0xF80, 0xF80},
    {0xF82, 0xF84},     {0xF86, 0xF87},     {0xFC6, 0xFC6},     {0x1037, 0x1037},   {0x1039, 0x103A},
    {0x108D, 0x108D},   {0x135D, 0x135F},   {0x1714, 0x1715},   {0x1734, 0x1734},   {0x17D2, 0x17D2},
    {0x17DD, 0x17DD},   {0x18A9, 0x18A9},   {0x1939, 0x193B},   {0x1A17, 0x1A18},   {0x1A60, 0x1A60},
    {0x1A75, 0x1A7C},   {0x1A7F, 0x1A7F},   {0x1AB0, 0x1ABD},   {0x1ABF, 0x1ACE},   {0x1B34, 0x1B34},
    {0x1B44, 0x1B44},   {0x1B6B, 0x1B73},   {0x1BAA, 0x1BAB},   {0x1BE6, 0x1BE6},   {0x1BF2, 0x1BF3},
    {0x1C37, 0x1C37},   {0x1CD0, 0x1CD2},   {0x1CD4, 0x1CE0},   {0x1CE2, 0x1CE8},   {0x1CED, 0x1CED},
    {0x1CF4, 0x1CF4},   {0x1CF8, 0x1CF9},   {0x1DC0, 0x1DFF},   {0x20D0, 0x20DC},   {0x20E1, 0x20E1},
    {0x20E5, 0x20F0},   {0x2CEF, 0x2CF1},   {0x2D7F, 0x2D7F},   {0x2DE0, 0x2DFF},   {0x302A, 0x302F},
    {0x3099, 0x309A},   {0xA66F, 0xA66F},   {0xA674, 0xA67D},   {0xA69E, 0xA69F},   {0xA6F0, 0xA6F1},
    {0xA806, 0xA806},   {0xA82C, 0xA82C},   {0xA8C4, 0xA8C4},   {0xA8E0, 0xA8F1},   {0xA92B, 0xA92D},
    {0xA953, 0xA953},   {0xA9B3, 0xA9B3},   {0xA9C0, 0xA9C0},   {0xAAB0, 0xAAB0},   {0xAAB2, 0xAAB4},
    {0xAAB7, 0xAAB8},   {0xAABE, 0xAABF},   {0xAAC1, 0xAAC1},   {0xAAF6, 0xAAF6},   {0xABED, 0xABED},
    {0xFB1E, 0xFB1E},   {0xFE20, 0xFE2F},   {0x101FD, 0x101FD}, {0x102E0, 0x102E0}, {0x10376, 0x1037A},
    {0x10A0D, 0x10A0D}, {0x10A0F, 0x10A0F}, {0x10A38, 0x10A3A}, {0x10A3F, 0x10A3F}, {0x10AE5, 0x10AE6},
    {0x10D24, 0x10D27}, {0x10EAB, 0x10EAC}, {0x10EFD, 0x10EFF}, {0x10F46, 0x10F50}, {0x10F82, 0x10F85},
    {0x11046, 0x11046}, {0x11070, 0x11070}, {0x1107F, 0x1107F}, {0x110B9, 0x110BA}, {0x11100, 0x11102},
    {0x11133, 0x11134}, {0x11173, 0x11173}, {0x111C0, 0x111C0}, {0x111CA, 0x111CA}, {0x11235, 0x11236},
    {0x112E9, 0x112EA}, {0x1133B, 0x1133C}, {0x1134D, 0x1134D}, {0x11366, 0x1136C}, {0x11370, 0x11374},
    {0x11442, 0x11442}, {0x11446, 0x11446}, {0x1145E, 0x1145E}, {0x114C2, 0x114C3}, {0x115BF, 0x115C0},
    {0x1163F, 0x1163F}, {0x116B6, 0x116B7}, {0x1172B, 0x1172B}, {0x11839, 0x1183A}, {0x1193D, 0x1193E},
    {0x11943, 0x11943}, {0x119E0, 0x119E0}, {0x11A34, 0x11A34}, {0x11A47, 0x11A47}, {0x11A99, 0x11A99},
    {0x11C3F, 0x11C3F}, {0x11D42, 0x11D42}, {0x11D44, 0x11D45}, {0x11D97, 0x11D97}, {0x11F41, 0x11F42},
    {0x16AF0, 0x16AF4}, {0x16B30, 0x16B36}, {0x16FF0, 0x16FF1}, {0x1BC9E, 0x1BC9E}, {0x1D165, 0x1D169},
    {0x1D16D, 0x1D172}, {0x1D17B, 0x1D182}, {0x1D185, 0x1D18B}, {0x1D1AA, 0x1D1AD}, {0x1D242, 0x1D244},
    {0x1E000, 0x1E006}, {0x1E008, 0x1E018}, {0x1E01B, 0x1E021}, {0x1E023, 0x1E024}, {0x1E026, 0x1E02A},
    {0x1E08F, 0x1E08F}, {0x1E130, 0x1E136}, {0x1E2AE, 0x1E2AE}, {0x1E2EC, 0x1E2EF}, {0x1E4EC, 0x1E4EF},
    {0x1E8D0, 0x1E8D6}, {0x1E944, 0x1E94A},
};

} // namespace

bool isNonStarter(char32_t codePoint) {
    // Finds the first range that starts after the code point; only the range before it can hold
    // the point, which relies on the table being sorted and without overlaps. For 0x34F that is
    // the range from 0x350, and the one before ends at 0x34E, so the answer is no.
    const auto* after = std::ranges::upper_bound(kNonStarters, codePoint, {}, &std::pair<char32_t, char32_t>::first);
    // Below 0x300 no range comes before, and std::prev would leave the table.
    return after != std::begin(kNonStarters) && codePoint <= std::prev(after)->second;
}

std::size_t longestNonStarterRun(std::string_view text) {
    std::size_t longest = 0;
    std::size_t run = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t size = firstSize(text.substr(at));
        const std::string_view character = text.substr(at, size);
        // A one-byte piece is ASCII or broken, and neither is a non-starter; the size test also
        // keeps a broken byte from peek_next, which throws on it.
        const bool marks = size > 1 && isNonStarter(::utf8::peek_next(character.begin(), character.end()));
        // Anything but a non-starter ends the run: e, two U+0301, a and one U+0301 give 2.
        run = marks ? run + 1 : 0;
        longest = std::max(longest, run);
        at += size;
    }
    return longest;
}

namespace {

enum class Direction { none, leftToRight, rightToLeft };

Direction directionOf(char32_t c) {
    // Digits, spaces and ASCII punctuation have no direction here, so they neither make nor hide a
    // change.
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? Direction::leftToRight : Direction::none;
    // Of this stretch only ª, µ and º are letters.
    if (c < 0xC0)
        return c == 0xAA || c == 0xB5 || c == 0xBA ? Direction::leftToRight : Direction::none;
    // The marks, embeddings, overrides and isolates that force a direction.
    if (c >= 0x2000 && c <= 0x206F) {
        if (c == 0x200E || c == 0x202A || c == 0x202D || c == 0x2066)
            return Direction::leftToRight;
        // The rest of the block, such as dashes and the marks that end an embedding or isolate,
        // counts as neither.
        return c == 0x200F || c == 0x202B || c == 0x202E || c == 0x2067 ? Direction::rightToLeft : Direction::none;
    }
    // The text library lays out the Siyaq numbers and one Adlam mark from left to right.
    const bool leftInRight = c == 0x1E94B || (c >= 0x1EC71 && c <= 0x1ECB4) || (c >= 0x1ED01 && c <= 0x1ED3D);
    // leftInRight is taken out of the last range alone, since its three parts lie within 0x1E800
    // to 0x1EFFF.
    const bool rightToLeft = (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
                             (c >= 0xFE70 && c <= 0xFEFE) || (c >= 0x10800 && c <= 0x10FFF) ||
                             (c >= 0x1E800 && c <= 0x1EFFF && !leftInRight);
    // Left to right is the fallback, so combining marks such as U+0301 fall there too.
    return rightToLeft ? Direction::rightToLeft : Direction::leftToRight;
}

} // namespace

std::size_t directionChanges(std::string_view text) {
    std::size_t changes = 0;
    Direction last = Direction::none;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t size = firstSize(text.substr(at));
        const std::string_view character = text.substr(at, size);
        // A broken byte is no letter.
        const char32_t c = size > 1 ? ::utf8::peek_next(character.begin(), character.end())
                           : static_cast<unsigned char>(character[0]) < 0x80 ? character[0]
                                                                             : 0;
        const Direction direction = directionOf(c);
        // Characters of no direction leave last as it was. A Latin word, a space, a Hebrew word, a
        // space and a Latin word count 2 changes, and the first letter counts none.
        if (direction != Direction::none) {
            changes += last != Direction::none && direction != last ? 1 : 0;
            last = direction;
        }
        at += size;
    }
    return changes;
}

std::size_t length(std::string_view text) {
    std::size_t count = 0;
    for (; !text.empty(); ++count)
        text.remove_prefix(firstSize(text));
    return count;
}

std::string_view substr(std::string_view text, std::size_t first, std::size_t count) {
    // With first past the end, offsetOf stops at the size, so the result is an empty view.
    text.remove_prefix(offsetOf(text, first));
    return text.substr(0, offsetOf(text, count));
}

std::string_view withoutLast(std::string_view text) {
    // The length of an empty text less 1 would wrap round to the greatest size_t.
    return text.empty() ? text : substr(text, 0, length(text) - 1);
}

std::string repaired(std::string_view text) {
    std::string result;
    while (!text.empty()) {
        const std::string_view character = text.substr(0, firstSize(text));
        // Each broken byte gets its own U+FFFD: the bytes E2 82 before an a give two of them and
        // then the a.
        result += ::utf8::is_valid(character.begin(), character.end()) ? character : "\uFFFD";
        text.remove_prefix(character.size());
    }
    return result;
}

std::string uppercase(std::string_view text) {
    // utf8to32 throws on broken input, so the text is repaired first.
    std::u32string letters = ::utf8::utf8to32(repaired(text));
    std::ranges::transform(letters, letters.begin(), upper);
    return ::utf8::utf32to8(letters);
}

} // namespace vosa::utf8
