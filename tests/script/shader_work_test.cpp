#include "script/shader_source.h"
#include "script/shader_work.h"

#include <gtest/gtest.h>

#include <string>

namespace vosa::script {
namespace {

Result<std::int64_t> workOf(const std::string& source) {
    const auto tokens = expandedSource(source, 1 << 16);
    EXPECT_TRUE(tokens) << source;
    return shaderWork(*tokens);
}

// What a loop goes round for, read as the driver reads its header, and every loop that may not end refused.
TEST(ShaderWork, ALoopCountsAsOftenAsItGoesRound) {
    constexpr double kBody = 4; // `c += 1.0` does its work in four tokens
    const struct {
        const char* loop; // around `c += 1.0;`, in `main`
        double times;     // how many bodies it costs, at least; or it is refused
    } cases[] = {
        {"for (int i = 0; i < 1000; i++)", 1000},
        {"for (int i = 10; i > 0; --i)", 10},
        {"for (float x = 0.0; x <= 1.0; x += 0.25)", 5},
        {"for (int i = 0; i != 30; i += 3)", 10},
        {"for (int i = 0; i < N * 2; i++)", 2000}, // with `const int N = 1000;` and a macro below
        {"for (int i = 0; i < M; i++)", 1000},
        {"for (int i = 0; i < 100; i++) for (int j = 0; j < 100; j++)", 10000},
        {"for (int i = 0; i < 1000; i++) if (c > 1.0) c = 0.0; else", 1000}, // the `else` is in the loop too
        {"for (int i = 5; i < 0; i++)", 0},
        {"while (c < 1000.0)", -1},
        {"for (;;)", -1},
        {"for (int i = 0; i < n; i++)", -1},            // a uniform
        {"for (int i = 0; i < 10; i--)", -1},           // moves away from its bound
        {"for (float x = 0.0; x < 1e8; x += 1.0)", -1}, // the step is lost in the float's precision
        {"for (int i = 0; i != 10; i += 3)", -1},
        {"for (int i = 0; i < 10; i++) { i = 0; }", -1},
        {"for (int i = 0; i < 10; i++) { i -= 1; }", -1},
        {"for (int i = 0; i < 10; i++) { reset(i); }", -1}, // writes to its argument
    };
    for (const auto& [loop, times] : cases) {
        const std::string source = std::string("#define M 1000\nconst int N = 1000; uniform int n; "
                                               "void reset(inout int k) { k = 0; } void main() { ") +
                                   loop + " c += 1.0; }";
        const auto work = workOf(source);
        if (times < 0) {
            EXPECT_FALSE(work) << loop;
            continue;
        }
        ASSERT_TRUE(work) << loop << ": " << work.error();
        EXPECT_GE(*work, static_cast<std::int64_t>(times * kBody)) << loop;
        EXPECT_LE(*work, static_cast<std::int64_t>(times * 6 * kBody) + 400) << loop;
    }
}

// A function costs what its body does at each call, a loop in it included, and one that calls itself is refused; a
// shader without loops costs about its length.
TEST(ShaderWork, ACallCostsWhatTheFunctionDoes) {
    const std::string spin = "float spin(float c) { for (int i = 0; i < 1000; i++) { c += 1.0; } return c; } ";
    const auto once = workOf(spin + "void main() { gl_FragColor = vec4(spin(0.0)); }");
    const auto often =
        workOf(spin + "void main() { for (int i = 0; i < 100; i++) { gl_FragColor += vec4(spin(0.0)); } }");
    ASSERT_TRUE(once && often);
    EXPECT_GE(*once, 1000);
    EXPECT_GE(*often, 100 * *once);
    EXPECT_FALSE(workOf("float f(float x) { return f(x); } void main() { gl_FragColor = vec4(f(1.0)); }"));
    const auto plain = workOf("uniform sampler2D u; varying vec2 v; void main() { gl_FragColor = texture2D(u, v); }");
    ASSERT_TRUE(plain);
    EXPECT_LT(*plain, 200);
}

// A name that may stand for more than one value where the loop reads it gives the loop no bound: a constant declared
// again, in another branch or as a variable or parameter of the same name. A macro defined twice is found in the
// source (the program's link refuses a loop beside one).
TEST(ShaderWork, ABoundThatMayStandForTwoValuesIsNone) {
    const std::string loop = " void main() { for (int i = 0; i < N; i++) { c += 1.0; } }";
    for (const char* declared : {"#ifdef GL_ES\nconst int N = 100000;\n#else\nconst int N = 1;\n#endif\n",
                                 "const int N = 1; void f() { int N = 100000; }", "const int N = 1; int a, N;",
                                 "const int N = 1; void f(in int N) {}"}) {
        EXPECT_FALSE(workOf(declared + loop)) << declared;
    }
    EXPECT_TRUE(workOf("const int N = 1;" + loop));
    EXPECT_TRUE(definesAMacroAgain("#if A\n#define N 1\n#elif B\n#define N 100000\n#else\n#define N 1\n#endif"));
    EXPECT_TRUE(definesAMacroAgain("#define N 1\n#undef N\n#define N 2"));
    EXPECT_FALSE(definesAMacroAgain("#define N 1\n#define M N\n#ifdef GL_ES\nprecision mediump float;\n#endif"));
}

} // namespace
} // namespace vosa::script
