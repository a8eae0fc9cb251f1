/*
 * Builds text nodes and checks their scale, size, place and caption, reading rendered pixels where
 * the position of the letters matters. A sharpened text is scaled to a half yet must report the
 * width it was asked for. Replacing a text yields a new node, which has to carry over the place,
 * scale and width of the old one.
 */
#include "widgets/text.h"
#include "widgets/widget_test.h"

namespace vosa::widgets {
namespace {

using Texts = WidgetTest;

TEST_F(Texts, AreSharpenedBySizeOrOnRequestAndKeepTheirWidth) {
    // The limit for small lies between 24 and 25, while always and never ignore the size. The
    // first tuple fixes the types, so the whole numbers below become doubles.
    for (const auto& [size, sharpen, scale] : {std::tuple{24.0, Sharpen::whenSmall, 0.5},
                                               {25, Sharpen::whenSmall, 1},
                                               {30, Sharpen::always, 0.5},
                                               {12, Sharpen::never, 1}}) {
        const auto text = createText("", {.width = 300, .fontsize = size, .sharpen = sharpen});
        EXPECT_EQ(text->scale.x, scale) << size;
        EXPECT_EQ(text->width(), 300);
        EXPECT_NEAR(text->height(), size * 1.2, 3);
        // An empty text holds one space, which still gives it the height of a line.
        EXPECT_EQ(text->string(), " ");
    }
}

TEST_F(Texts, LieAtTheLeftOrInTheMiddleInTheirColour) {
    const TextStyle style{.width = 400, .color = rgb(0xFF0000), .fontsize = 100, .font = fonts().helvetica_medium};
    driver.root().add(createText("I", style))->position.y = -100;
    driver.root().add(createCenterText("I", style));
    driver.frame();
    // A text 400 wide around x = 240 starts at 40, so a letter at its left edge covers x = 54. Its
    // y is 427 - 100 = 327.
    EXPECT_THAT(driver.pixel({54, 327}), test::isColor(style.color));
    EXPECT_THAT(driver.pixel({240, 427}), test::isColor(style.color));
}

TEST_F(Texts, ATallOneArrivesInStripsThatMeetEvenWhileItFades) {
    std::string lines;
    for (int i = 0; i < 75; ++i)
        lines += "line<br>";
    const auto text = driver.root().add(createText(lines, {.width = 300}));
    text->show(50ms);
    // The strips come one after another: none after 90 ms, one after 120 ms, and all five once
    // things settle.
    driver.pass(90ms);
    EXPECT_TRUE(text->children().empty());
    driver.pass(30ms);
    EXPECT_EQ(text->children().size(), 1);

    driver.settle();
    ASSERT_EQ(text->children().size(), 5);
    // The edge moves from strip to strip. Each must start where the one before ended, and the last
    // must end at the bottom of the text.
    double edge = text->top();
    for (const auto& strip : text->children())
        EXPECT_EQ(strip->top(), std::exchange(edge, strip->bottom()));
    EXPECT_EQ(edge, text->bottom());
    EXPECT_EQ(text->newText("short")->width(), 300);
}

TEST_F(Texts, AReplacementTakesThePlaceAndScaleOfTheOldOne) {
    const auto old = driver.root().add(createCenterText("old", {.width = 200, .fontsize = 12}));
    old->moveTo(10, 20);
    old->setScale(0.4);
    // The old text is moved and scaled first, so the new one must take both over: (240 + 10, 427 +
    // 20) is (250, 447). Only the new text is seen afterwards.
    const auto next = driver.root().add(old->newText("a<br><b>b</b> &amp; c"));
    driver.frame();
    EXPECT_THAT(driver.seenTexts(), testing::ElementsAre("a\nb & c"));
    EXPECT_EQ(driver.centreOf(*next), (Point{250, 447}));
    EXPECT_EQ(next->width(), old->width());
}

TEST_F(Texts, EscapedOnesReadAsTyped) {
    const std::string typed = " <b>Õ</b>  &amp; <br>";
    const auto text = createText(escapeRichText(typed), {.width = 400});
    EXPECT_EQ(text->caption, typed);
    // The height of a single line shows that the escaped "<br>" did not break it.
    EXPECT_EQ(text->height(), createText("a", {.width = 400})->height());
}

TEST(FontLibrary, HeavierFacesStandInOnACoarseScreen) {
    for (const auto& [os, width, ownLight, ownThin] : {std::tuple{host::OsName::android, 480, false, false},
                                                       {host::OsName::ios, 480, true, false},
                                                       {host::OsName::android, 720, true, true}}) {
        // Each round needs its own system and screen, so the driver is built here, and before the
        // library that chooses the faces for it. The heights come to 853 and 1280.
        test::Driver driver({.os = os, .screen = {width, width * 16 / 9}});
        const FontLibrary library;
        EXPECT_EQ(fonts().helvetica_light != fonts().helvetica_regular, ownLight);
        EXPECT_EQ(fonts().helvetica_thin != fonts().helvetica_light, ownThin);
    }
}

} // namespace
} // namespace vosa::widgets
