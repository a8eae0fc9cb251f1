/*
 * Checks picture buttons and round labelled ones by their size, their clicks and the colours they
 * leave on the screen. The pictures are plain filled bitmaps, so each expected pixel can be worked
 * out from the fill, the darkening and the opacity.
 */
#include "widgets/controls/button.h"
#include "widgets/controls/circle_button.h"
#include "widgets/widget_test.h"

namespace vosa::widgets {
namespace {

using Buttons = WidgetTest;
using test::isColor;

constexpr Point kCentre{240, 427};

host::Bitmap filled(int width, int height, host::Rgba color) {
    auto bitmap = host::Bitmap::newWithSize(width, height).value();
    bitmap.clear(color);
    return bitmap;
}

TEST_F(Buttons, ShowAnotherPictureAtTheSameSizeAndCanBeDarkened) {
    driver.root().add<scene::Image>(filled(100, 100, kBlack));
    const auto button = driver.root().add<Button>(*scene::make<scene::Image>(filled(40, 30, kWhite)));
    button->setPicture(*scene::make<scene::Image>(filled(8, 8, {200, 0, 0})));
    button->blackness = 0.5;
    button->alpha = 0.5;
    driver.pass(50ms);
    EXPECT_EQ(Size(button->size), (Size{40, 30}));
    // Blackness halves the red from 200 to 100, and the opacity of 0.5 over the black picture
    // halves it again to 50.
    EXPECT_THAT(driver.pixel(kCentre), isColor({50, 0, 0}));
}

TEST_F(Buttons, TakeAPictureOfAnySizeButNoTapsWithoutOne) {
    driver.host.log.expectError("ERROR: button image could not be loaded: nothing.png");
    const auto wide = driver.root().add<Button>(filled(2100, 40, kWhite));
    // Lies over the wide button but has no picture, so taps have to pass through it.
    const auto missing = driver.root().add<Button>("nothing.png");
    int clicks = 0;
    wide->click = [&] { ++clicks; };
    missing->click = [] { FAIL(); };
    driver.tap(kCentre);
    // Ends far below the 40-pixel button, so letting go there is no click.
    driver.drag(kCentre, {240, 600});
    EXPECT_EQ(wide->width(), 2100);
    EXPECT_EQ(clicks, 1);
    EXPECT_THAT(driver.pixel({5, 5}), isColor(scene::kMissingGrey));
}

TEST_F(Buttons, ARoundOneNeverBreaksAWordOfItsLabel) {
    // The height of one line at the full font size of 20, by which the shrunken labels are
    // measured below.
    const auto lineHeight = add<CircleButton>({.label = "ok"}).text->height();
    EXPECT_TRUE(driver.sees("OK"));
    for (const auto& [label, lines] :
         {std::pair{"Wwwwww", 1}, {"Salvestamine", 1}, {"ja salvestamine", 2}, {"Подтвердить<br>всё", 2}}) {
        auto& button = add<CircleButton>({.label = label});
        EXPECT_LT(button.fontsize(), 20) << label;
        EXPECT_NEAR(button.text->height(), lines * lineHeight * button.fontsize() / 20, 3) << label;
        button.newText("ok");
        // The font stays at its reduced size for a shorter text; grown back to 20, the line would
        // be as high as lineHeight.
        EXPECT_LT(button.text->height(), lineHeight);
    }
}

TEST_F(Buttons, ARoundOneFadesToItsActiveColourWhilePressed) {
    driver.root().add<scene::Image>(filled(200, 200, kBlack));
    add<CircleButton>({.color = rgb(0xC80000), .activeColor = rgb(0x00CC66)});
    driver.press(kCentre);
    driver.pass(420ms);
    EXPECT_THAT(driver.pixel(kCentre), isColor(rgb(0x00CC66)));
    driver.release();
    driver.pass(420ms);
    // At rest the button shows 0.85 of its red, 0.85 * 200 = 170, over the black picture; pressed,
    // it shows the full active colour.
    EXPECT_THAT(driver.pixel(kCentre), isColor({170, 0, 0}));
}

} // namespace
} // namespace vosa::widgets
