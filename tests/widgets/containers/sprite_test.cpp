/*
 * Plays a generated sheet of eight shaded cells and reads the number of the cell on show from the
 * red of the centre pixel. Package supplies the sheet as an encoded picture, SpriteTest runs the
 * frames, and the tests stop, restart or limit the playback.
 */
#include "scene/asset_source.h"
#include "support/driver.h"
#include "widgets/containers/sprite.h"

namespace vosa::widgets {
namespace {

constexpr int kShadeStep = 30;

// Holds a sheet of 4 by 2 cells of 8 pixels, each as red as its number says.
struct Package final : scene::Archive {
    Result<std::string> readAll(const std::string& entry) override {
        if (entry != "sheet")
            return "no picture";
        auto picture = host::Bitmap::newWithSize(32, 16).value();
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 32; ++x)
                picture.setPixel(x, y, {static_cast<std::uint8_t>((y / 8 * 4 + x / 8 + 1) * kShadeStep), 0, 0});
        }
        // An archive hands out encoded bytes, so the picture is saved as PNG and read back.
        const host::Path file = host::documents("sheet.png");
        return picture.save(file, host::ImageFormat::png).and_then([&] { return file.readAll(); });
    }
};

struct SpriteTest : testing::Test {
    // 0 for none.
    int frameAfter(Milliseconds time) {
        for (Milliseconds left = time; left > 0ms; left -= test::Driver::kFrame)
            driver.frame();
        // Adding half a step before dividing rounds to the nearest cell: a red of 58 gives (58 +
        // 15) / 30 = 2.
        return (driver.pixel({240, 427}).red + kShadeStep / 2) / kShadeStep;
    }

    test::Driver driver;
    scene::AssetScope package{std::make_shared<Package>()};
};

TEST_F(SpriteTest, LoopsRowByRowAndGoesOnFromWhereItStopped) {
    const auto sprite = driver.root().add<Sprite>("sheet", 4, 2);
    EXPECT_EQ(frameAfter(32ms), 1);
    EXPECT_EQ(frameAfter(16ms), 2);
    // A cell lasts 32 ms, and the first frame after a start does not advance: 144 ms in all leave
    // 128, four full cells, so the fifth shows.
    EXPECT_EQ(frameAfter(96ms), 5);
    sprite->stop();
    EXPECT_EQ(frameAfter(160ms), 5);
    sprite->start();
    EXPECT_EQ(frameAfter(128ms), 8);
    EXPECT_EQ(frameAfter(16ms), 1);
}

TEST_F(SpriteTest, PlaysAPartOfTheSheetOnceForEachStart) {
    const auto sprite = driver.root().add<Sprite>("sheet", 4, 2, SpriteOptions{.loop = false, .count = 4, .first = 3});
    EXPECT_EQ(frameAfter(160ms), 3);
    for (int pass = 0; pass < 2; ++pass) {
        sprite->start();
        // The same count from cell 3: 112 ms of play are in the fourth and last cell, and one more
        // frame ends the pass and clears the picture.
        EXPECT_EQ(frameAfter(128ms), 6);
        EXPECT_EQ(frameAfter(16ms), 0);
    }
}

TEST_F(SpriteTest, AnUnreadableSheetIsLoggedAndShowsNothing) {
    driver.host.log.expectError("sprite sheet could not be loaded: other");
    driver.root().add<Sprite>("other", 4, 2);
    EXPECT_EQ(frameAfter(48ms), 0);
}

} // namespace

} // namespace vosa::widgets
