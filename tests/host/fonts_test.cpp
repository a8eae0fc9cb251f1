/*
 * Checks font loading, text measuring and drawing, mostly by comparing results with each other
 * instead of with stored images. Text is measured first, drawn into a bitmap of just that size,
 * and the bitmap's bytes are summed, so that one number tells two faces apart or matches them.
 */
#include "base/c_ptr.h"
#include "host/fonts.h"
#include "support/host_test.h"

#include <fontconfig/fontconfig.h>

#include <numeric>

namespace vosa::host {
namespace {

using test::errorOf;
using Fonts = test::HostTest;

Bitmap drawn(std::string_view text, const Font& font) {
    const TextMetrics box = measureText(text, font, 40);
    Bitmap bitmap = Bitmap::newWithSize(box.width, box.height, 8).value();
    renderText(text, 0, box.baseline, font, 40, bitmap);
    return bitmap;
}

int inkOf(const Bitmap& bitmap) {
    return std::accumulate(bitmap.bytes().begin(), bitmap.bytes().end(), 0);
}

// The weights must be listed from light to bold, as each face has to leave more ink than the one
// before; starting at 0 also demands that the first draws something.
TEST_F(Fonts, EveryRoleHasAFaceOfItsOwnWeight) {
    int lighter = 0;
    for (const char* weight : {"Th", "Lt", "Md", "Bd"}) {
        const Font font = loadFont(resources(fmt::format("HelveticaNeueLTStd-{}.otf", weight))).value();
        const int ink = inkOf(drawn("Õun Яблоко", font));
        EXPECT_GT(ink, lighter) << weight;
        lighter = ink;
    }
    EXPECT_NE(measureText("Pere", *loadFont(resources("Quarzo_Rg.otf")), 40), measureText("Pere", defaultFont(), 40));
    EXPECT_EQ(errorOf(loadFont(resources("none.ttf"))), "Could not load font from asset path: 'none.ttf'.");
}

TEST_F(Fonts, AFileIsLoadedOnlyIfItIsAFont) {
    const CPtr<FcPattern, FcPatternDestroy> wanted(FcNameParse(reinterpret_cast<const FcChar8*>("Comfortaa:bold")));
    FcResult result;
    const CPtr<FcPattern, FcPatternDestroy> found(FcFontMatch(nullptr, wanted.get(), &result));
    // The string stays owned by the pattern, so `found` has to live until the file is copied.
    FcChar8* file = nullptr;
    FcPatternGetString(found.get(), FC_FILE, 0, &file);
    std::filesystem::copy_file(reinterpret_cast<const char*>(file), host.documents / "own.ttf");

    EXPECT_EQ(inkOf(drawn("Pere", loadFont(documents("own.ttf")).value())),
              inkOf(drawn("Pere", *systemFont("Comfortaa", FontStyle::bold))));
    const std::string path = host.documents.write("text.ttf", "no font");
    EXPECT_EQ(errorOf(loadFont(documents("text.ttf"))), "Could not load font from file: '" + path + "'");
}

TEST_F(Fonts, TextIsKernedAndStandsOnItsBaseline) {
    const Font font = defaultFont();
    EXPECT_LT(measureText("AV", font, 100).width,
              measureText("A", font, 100).width + measureText("V", font, 100).width);

    const Bitmap letter = drawn("I", font);
    const int baseline = measureText("I", font, 40).baseline;
    // The baseline is the first row under the letter: the row above it is opaque, the row itself
    // empty.
    EXPECT_EQ(letter.pixel(letter.width() / 2, baseline - 1).alpha, 255);
    EXPECT_EQ(letter.pixel(letter.width() / 2, baseline).alpha, 0);
    EXPECT_EQ(inkOf(drawn("a\xFF", font)), inkOf(drawn("a\uFFFD", font)));

    EXPECT_EQ(measureText("", font, 20), TextMetrics());
    EXPECT_EQ(measureText("a", {}, 20), TextMetrics());
    EXPECT_EQ(measureText("a", font, 0), TextMetrics());
}

// The count is in bytes but stops at whole characters: "õ" takes two, so "aõ" gives 0, 1 or 3. The
// bytes 0xE0 0xA0 begin a three-byte character that is cut short, which leaves 2 for "ab".
TEST_F(Fonts, OnlyWholeCharactersAreCounted) {
    const Font font = defaultFont();
    const int first = measureText("a", font, 20).width;
    EXPECT_EQ(getCharacterCount("aõ", font, 20, first - 1), 0u);
    EXPECT_EQ(getCharacterCount("aõ", font, 20, first + 2), 1u);
    EXPECT_EQ(getCharacterCount("aõ", font, 20, 1000), 3u);
    EXPECT_EQ(getCharacterCount("ab\xE0\xA0", font, 20, 1000), 2u);
}

} // namespace
} // namespace vosa::host
