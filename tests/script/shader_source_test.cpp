#include "script/shader_source.h"

#include <gtest/gtest.h>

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
