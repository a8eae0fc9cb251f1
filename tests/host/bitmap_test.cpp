/*
 * Checks bitmaps from creation through cutting, scaling and overlaying to saving and loading
 * again. Operations return a new bitmap or an error and leave their source as it was, and colours
 * are kept premultiplied by alpha. Pictures that are damaged, cut short or too large must fail as
 * a whole.
 */
#include "host/bitmap.h"
#include "support/host_test.h"

namespace vosa::host {
namespace {

using test::errorOf;
using Bitmaps = test::HostTest;

constexpr Rgba kRed{255, 0, 0};
constexpr Rgba kHalfBlue{0, 0, 255, 128};

Bitmap filled(int width, int height, Rgba color) {
    Bitmap bitmap = Bitmap::newWithSize(width, height).value();
    bitmap.clear(color);
    return bitmap;
}

TEST_F(Bitmaps, ImpossibleSizesAreRefused) {
    EXPECT_EQ(errorOf(Bitmap::newWithSize(0, 10)), "Parameters width and height should be positive numbers. (0 x 10)");
    EXPECT_EQ(errorOf(Bitmap::newWithSize(1, 1, 16)), "Unsupported bitmap format, bitsPerPixel=16");
    // 0.5 leaves no whole pixel, 1e300 does not fit an int, and NaN compares false with every
    // limit, so a plain range check could miss it.
    for (const double side : {0.5, 1e5, 1e300, std::nan("")}) {
        EXPECT_EQ(errorOf(Bitmap::newWithSize(side, side)), "Failed to load bitmap");
        EXPECT_FALSE(filled(1, 1, kRed).scale(side, side) || filled(1, 1, kRed).copyRegion({0, 0, side, side}));
    }
}

TEST_F(Bitmaps, CuttingScalingAndOverlayingGiveNewPremultipliedOnes) {
    const Bitmap base = filled(4, 4, kRed);
    // Offsets are cut to whole pixels: 2.9 becomes 2, and -2 leaves the lower two rows of the
    // overlay, so it covers columns 2 and 3 of rows 0 and 1.
    const Bitmap both = base.overlay(filled(4, 4, kHalfBlue), {2.9, -2}).value();
    EXPECT_EQ(both.pixel(1, 0), kRed);
    // Blue at alpha 128 leaves 127/255 of the red beneath, which gives 127, 0, 128.
    EXPECT_EQ(both.pixel(2, 1), Rgba(127, 0, 128));
    EXPECT_EQ(both.pixel(2, 2), kRed);
    EXPECT_EQ(base.getPixelData(), std::vector<std::int32_t>(16, 0xFFFF0000));

    const Bitmap cut = both.copyRegion({2, 1, 3, 2}).value();
    EXPECT_EQ(cut.pixel(0, 0), both.pixel(2, 1));
    EXPECT_EQ(cut.pixel(1, 1), kRed);
    // The region starts at column 2 and is three wide, so its last column lies outside the picture
    // and stays transparent.
    EXPECT_EQ(cut.pixel(2, 0), kTransparent);

    const Bitmap scaled = filled(4, 4, kHalfBlue).scale(9.5, 2).value();
    EXPECT_EQ(scaled.width(), 9);
    // Premultiplied, a blue of 255 at alpha 128 is stored as 128.
    EXPECT_EQ(scaled.pixel(8, 1), Rgba(0, 0, 128, 128));

    EXPECT_TRUE(base.isOpaque());
    EXPECT_TRUE(both.isOpaque());
    EXPECT_FALSE(cut.isOpaque());
    EXPECT_FALSE(Bitmap::newWithSize(4, 4, 8)->isOpaque());
}

TEST_F(Bitmaps, SavedPicturesLoadAgain) {
    Bitmap picture = filled(16, 8, kRed);
    ASSERT_TRUE(picture.save(documents("faces/a.jpg"), ImageFormat::jpg));
    // JPEG is lossy, hence the tolerance.
    EXPECT_NEAR(Bitmap::newFromPath(documents("faces/a.jpg"))->pixel(15, 7).red, 255, 3);

    // A half transparent pixel shows that PNG brings premultiplied values back exactly.
    picture.setPixel(3, 2, kHalfBlue);
    ASSERT_TRUE(picture.save(documents("a.png"), ImageFormat::png));
    EXPECT_EQ(Bitmap::newFromPath(documents("a.png"))->getPixelData(), picture.getPixelData());

    EXPECT_EQ(errorOf(picture.save(resources("a.png"), ImageFormat::png)), "Invalid parameter #1");
    EXPECT_EQ(errorOf(picture.save(documents("a.png/b.png"), ImageFormat::png)), "Save failed");
}

TEST_F(Bitmaps, BrokenAndHugePicturesFail) {
    const std::string png = *services().bitmaps.encode(filled(64, 64, kRed), ImageFormat::png);
    const std::string jpeg = *services().bitmaps.encode(filled(64, 64, kRed), ImageFormat::jpg);
    std::string huge = jpeg;
    // Five bytes past the start of the frame marker come height and width, two bytes each. Both
    // become 0xF0F0, or 61680.
    huge.replace(huge.find("\xFF\xC0") + 5, 4, "\xF0\xF0\xF0\xF0");
    std::string garbled = png;
    garbled.replace(garbled.find("IDAT") + 4, 8, "garbage!");

    // Cutting 30 bytes off the end checks that a partly decoded picture is not accepted.
    for (const std::string& encoded : {std::string(), std::string("<svg/>"), png.substr(0, png.size() - 30),
                                       jpeg.substr(0, jpeg.size() - 30), garbled, huge})
        EXPECT_EQ(errorOf(Bitmap::newFromData(encoded)), "Failed to load bitmap");
    EXPECT_EQ(errorOf(Bitmap::newFromPath(documents("missing.png"))), "Failed to load bitmap");
}

} // namespace
} // namespace vosa::host
