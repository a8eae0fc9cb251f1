#include "script/shader_source.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace vosa::script {
namespace {

// The counts are the tokens that a C preprocessor gives for each source, counted by hand.
TEST(ShaderSource, MacrosAreCountedAsThePreprocessorExpandsThem) {
    const struct {
        const char* source;
        std::optional<std::int64_t> tokens;
    } cases[] = {
        {"void main() { gl_FragColor = vec4(1.0); }", 13},
        {"#define ONE 1.0\nfloat x = ONE; // ONE ONE\n/* ONE\nONE */ float y = ONE;", 10},
        {"#define A x\n#define B A A\n#define C B B\nC", 4},
        {"#define F(a) a a\nF(F(F(x)))", 8},
        {"#define F(a, b) b\nF(x y z, w)", 1},
        {"#define F (a) a\nF(x)", 7}, // a space before the parenthesis: no parameters
        {"#define A x x\n#undef A\nA", 1},
        {"#define A A A\nA", 2}, // a macro is not expanded within itself
        {"#define LONG a \\\nb c\nLONG", 3},
        {"#define F(a) a\nF", 1},
        // A name that an expansion gives is a call with what follows it, and pasting makes a name that expands.
        {"#define H G\n#define G(b) b b b b b b b b\nH(x)", 8},
        {"#define F(a) G\n#define G(b) b b b b b b b b\nF(1)(x)", 8},
        {"#define CAT(a, b) a ## b\n#define AB x x x x x x\nCAT(A, B)", 6},
        {"#define Q(a) #a\nQ(x y)", 4}, // quoted: read as its tokens between quotes
    };
    for (const auto& [source, tokens] : cases)
        EXPECT_EQ(expandedTokens(source, 1 << 16), tokens) << source;
}

TEST(ShaderSource, AnExpansionPastTheBoundIsRefusedQuickly) {
    std::string doubling = "#define A0 x\n";
    for (int i = 1; i <= 60; ++i)
        doubling +=
            "#define A" + std::to_string(i) + " A" + std::to_string(i - 1) + " A" + std::to_string(i - 1) + "\n";
    EXPECT_EQ(expandedTokens(doubling + "A16", 1 << 16), std::int64_t{1} << 16);
    EXPECT_EQ(expandedTokens(doubling + "A17", 1 << 16), std::nullopt);
    EXPECT_EQ(expandedTokens(doubling + "A60", 1 << 16), std::nullopt);
    std::string nested = "#define F(a) a a\n";
    for (int i = 0; i < 60; ++i)
        nested += "F(";
    nested += "x" + std::string(60, ')');
    EXPECT_EQ(expandedTokens(nested, 1 << 16), std::nullopt);
    // Calls nested too deep to follow, and parentheses as deep, which are plain tokens.
    std::string deep = "#define F(a) a\n";
    for (int i = 0; i < 5000; ++i)
        deep += "F(";
    EXPECT_EQ(expandedTokens(deep + "x" + std::string(5000, ')'), 1 << 16), std::nullopt);
    EXPECT_EQ(expandedTokens("#define F(a) a\nF" + std::string(5000, '(') + std::string(5000, ')'), 1 << 16), 9998);
}

} // namespace
} // namespace vosa::script

namespace vosa::script {
namespace {

// What GCC's preprocessor makes of a source, counted as the counter counts a text without macros; nothing where it
// is not here or refuses the source.
std::optional<std::int64_t> preprocessed(const std::string& source, int index) {
    const std::string folder = testing::TempDir();
    const std::string input = fmt::format("{}/shader-{}.glsl", folder, index);
    const std::string output = input + ".out";
    std::ofstream(input) << source;
    const std::string command = fmt::format("cpp -P -undef -nostdinc -x c {} -o {} 2>/dev/null", input, output);
    if (std::system(command.c_str()) != 0)
        return std::nullopt;
    std::ifstream made(output);
    const std::string text((std::istreambuf_iterator<char>(made)), std::istreambuf_iterator<char>());
    return expandedTokens(text, std::int64_t{1} << 40);
}

bool hasPreprocessor() {
    return std::system("cpp --version >/dev/null 2>&1") == 0;
}

// A source of a few macros that name one another, themselves and their parameters, call, quote and paste, and a line
// that uses them.
std::string macroSource(std::mt19937& random) {
    const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    const int macros = 2 + pick(5);
    std::string source;
    std::vector<bool> function(static_cast<std::size_t>(macros));
    const auto word = [&](bool inFunction) -> std::string {
        switch (pick(inFunction ? 9 : 7)) {
        case 0:
        case 1:
        case 2: return fmt::format("M{}", pick(macros));
        case 3: return "x";
        case 4: return pick(2) ? "(" : ")";
        case 5: return ",";
        case 6: return "1.0";
        default: return pick(2) ? "a" : "b";
        }
    };
    for (int macro = 0; macro < macros; ++macro) {
        const bool isFunction = pick(2) == 0;
        function[static_cast<std::size_t>(macro)] = isFunction;
        source += fmt::format("#define M{}{} ", macro, isFunction ? "(a, b)" : "");
        // Pasting joins two names, which makes a name.
        const auto name = [&] {
            return pick(3) ? fmt::format("M{}", pick(macros)) : isFunction && pick(2) ? "a" : "x";
        };
        const int length = pick(6);
        for (int at = 0; at < length; ++at) {
            const int form = pick(12);
            if (isFunction && form == 0)
                source += pick(2) ? "#a " : "#b ";
            else if (form == 1 && at + 1 < length)
                source += fmt::format("{} ## {} ", name(), name());
            else
                source += word(isFunction) + " ";
        }
        source += "\n";
        if (pick(8) == 0)
            source += fmt::format("#undef M{}\n", pick(macros));
    }
    for (int at = 0, length = 4 + pick(12); at < length; ++at)
        source += word(false) + " ";
    return source + "\nvoid main() { gl_Position = vec4(1.0); }\n";
}

// The counter against the real preprocessor, over sources made at random: never below what it makes, and the same
// wherever no conditional is in the way. VOSA_LONG_DRIVER runs many more.
TEST(ShaderSource, AgreesWithAPreprocessorOverRandomMacros) {
    if (!hasPreprocessor())
        GTEST_SKIP() << "no C preprocessor here";
    const int cases = std::getenv("VOSA_LONG_DRIVER") ? 3000 : 120;
    std::mt19937 random(45);
    int compared = 0;
    for (int index = 0; index < cases; ++index) {
        const std::string source = macroSource(random);
        const auto expected = preprocessed(source, index);
        if (!expected)
            continue; // a source that the preprocessor refuses
        ++compared;
        const auto counted = expandedTokens(source, 1 << 16);
        if (*expected > (1 << 16)) {
            EXPECT_EQ(counted, std::nullopt) << source;
        } else {
            EXPECT_EQ(counted, expected) << source;
        }
    }
    EXPECT_GT(compared, cases / 2);
}

} // namespace
} // namespace vosa::script
