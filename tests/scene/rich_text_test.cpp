/*
 * Checks three ways of turning HTML into a picture or into lines: the text renderer in its four
 * forms, the app's own layout, and the web renderer. Expected pictures are mostly other drawings
 * made on the spot, compared byte for byte or by the box around their ink, so the tests need no
 * stored images. The fixture's style is shared state: drawn() reads it at each call, and a test
 * changes it between calls to see the effect.
 */
#include "scene/text/html_renderer.h"
#include "scene/text/text_renderer.h"
#include "scene/text/web_renderer.h"
#include "support/host_test.h"

namespace vosa::scene {
namespace {

using host::Bitmap;
using Form = TextRenderer::Form;
using test::errorOf;
using testing::ElementsAre;

struct RichText : test::HostTest {
    Bitmap drawn(std::string_view html, Form form = Form::android) const {
        return TextRenderer(form).renderHtmlWithShadow(html, style).value()->toBitmap().value();
    }

    // The default width is far more than the short texts need, so their lines end only where the
    // markup says so.
    html_renderer::TextLayout layOut(std::string_view html, double width = 1000) const {
        return html_renderer::renderHtml(html, {.layoutWidth = width, .textSize = 20, .contentFonts = style.font});
    }

    RichTextStyle style{.pixelWidth = 200,
                        .fgColor = rgb(0xFF6319),
                        .bgColor = host::kTransparent,
                        .textSize = 20,
                        .font = {host::defaultFont(), *host::systemFont("Roboto", host::FontStyle::bold)}};
};

// The smallest box around all pixels that are not fully transparent. Right and bottom are one past
// the last pixel, so a single dot at (3, 4) gives a box of 1 by 1. An empty bitmap gives a
// negative width and height.
Rect inkOf(const Bitmap& bitmap) {
    int left = bitmap.width(), top = bitmap.height(), right = 0, bottom = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            if (bitmap.pixel(x, y).alpha > 0) {
                left = std::min(left, x), right = std::max(right, x + 1);
                top = std::min(top, y), bottom = std::max(bottom, y + 1);
            }
        }
    }
    return {double(left), double(top), double(right - left), double(bottom - top)};
}

// Blocks are joined by "|".
std::vector<std::string> linesOf(const html_renderer::TextLayout& layout) {
    std::vector<std::string> lines;
    for (const auto& line : layout.lines) {
        // Added before the blocks are looked at, so that a line without any still appears, as an
        // empty string.
        lines.emplace_back();
        // The first block is told by its address, so the loop has to go by reference: a copy would
        // have an address of its own.
        for (const auto& block : line.blocks)
            lines.back() += (&block == &line.blocks.front() ? "" : "|") + block.text;
    }
    return lines;
}

// In each pair the left text holds something that only resembles markup, or loose white space, and
// the right one spells out how it should be read. A browser would read the start of "&notit;" as a
// sign of its own, but here it stays as typed. The lone byte C3 begins a UTF-8 character that does
// not follow, and becomes U+FFFD.
TEST_F(RichText, WhatIsNotMarkupIsShownAsTyped) {
    for (const auto& [typed, escaped] :
         std::initializer_list<std::pair<const char*, const char*>>{{"a < b & c", "a &lt; b &amp; c"},
                                                                    {"<img src=x> <3", "&lt;img src=x&gt; &#60;3"},
                                                                    {"&notit; &x &;", "&amp;notit; &amp;x &amp;;"},
                                                                    {"õ\xC3", "&otilde;&#xFFFD;"},
                                                                    {" a \n b<BR/> c", "a b<br>c"}})
        EXPECT_EQ(drawn(typed).getPixelData(), drawn(escaped).getPixelData()) << typed;

    // An unknown tag is shown and so widens the line. Known ones, closed or not, change the
    // letters but add hardly any width.
    EXPECT_GT(inkOf(drawn("a <x> b")).width, inkOf(drawn("a b")).width + 20);
    for (const char* styled : {"<b>Tere</b>", "<i>Tere"}) {
        EXPECT_NE(drawn(styled).getPixelData(), drawn("Tere").getPixelData());
        EXPECT_NEAR(inkOf(drawn(styled)).width, inkOf(drawn("Tere")).width, 5);
    }
}

TEST_F(RichText, LinesWrapAndCentreInEveryForm) {
    for (const Form form : {Form::android, Form::older, Form::ios, Form::earlierIos}) {
        style.gravity.reset();
        const int oneLine = drawn("Tere", form).height();
        EXPECT_NEAR(drawn("Tere<br>pere", form).height(), oneLine + 24, 1);
        // Fifteen letters without a space are too wide for 200 pixels, so the word itself has to
        // be broken, once.
        EXPECT_NEAR(drawn(std::string(15, 'W'), form).height(), oneLine + 24, 1);
        EXPECT_LT(inkOf(drawn("Tere", form)).x, 3);

        style.gravity = Gravity::centre;
        EXPECT_NEAR(inkOf(drawn("Tere", form)).centre().x, 100, 2);
        // A caption centred by its picture's middle is centred, whichever form laid it out.
        for (const char* text : {"Tere", "Tere<br>pere"}) {
            const Bitmap bitmap = drawn(text, form);
            EXPECT_NEAR(inkOf(bitmap).centre().y, bitmap.height() / 2.0, 4) << text;
        }
    }
    // A left-aligned text keeps its first line at the top, unless it is to be placed by its centre.
    style.gravity.reset();
    const Bitmap top = drawn("Tere", Form::ios);
    style.middle = true;
    const Bitmap middle = drawn("Tere", Form::ios);
    EXPECT_EQ(middle.height(), top.height());
    EXPECT_NEAR(inkOf(middle).centre().y, middle.height() / 2.0, 4);
    // The picture is as high as before, and only the text within it has moved down.
    EXPECT_LT(inkOf(top).y, inkOf(middle).y - 5);
    style.pixelWidth = 0;
    EXPECT_EQ(errorOf(textRenderer().renderHtml("Tere", style)), "Error while rendering HTML.");
}

TEST_F(RichText, APictureHoldsItsTallestLetters) {
    style.font = host::loadFont(host::resources("Quarzo_Rg.otf")).value();
    // The tilde and the tail of the g are the parts that a tight picture would cut off. The empty
    // lines around the second text give them room, so equal heights mean that nothing was lost.
    EXPECT_EQ(inkOf(drawn("Õg")).height, inkOf(drawn("<br>Õg<br>")).height);
}

TEST_F(RichText, OnlyRenderHtmlMakesItsColourOpaque) {
    // Takes the method as a member pointer, so both go through the same steps. The block character
    // fills its whole cell, which makes the pixel at (5, 12) solid colour without a soft edge.
    const auto colourOfBlock = [&](host::Rgba asked, auto render) {
        style.fgColor = asked;
        return (textRenderer().*render)("█", style).value()->toBitmap()->pixel(5, 12);
    };
    EXPECT_EQ(colourOfBlock(rgb(0xFF6319), &TextRenderer::renderHtml), host::Rgba(0xFF, 0x63, 0x19));
    EXPECT_EQ(colourOfBlock({5, 0, 0, 0}, &TextRenderer::renderHtml), host::kOpaqueWhite);
    EXPECT_EQ(colourOfBlock({5, 0, 0, 128}, &TextRenderer::renderHtml), host::kOpaqueBlack);
    // The shadowed variant keeps the alpha, and the pixel holds the colour multiplied by it: 255 *
    // 128 / 255 = 128.
    EXPECT_EQ(colourOfBlock({255, 0, 0, 128}, &TextRenderer::renderHtmlWithShadow), host::Rgba(128, 0, 0, 128));
}

TEST_F(RichText, AStripOfAShadowedTextIsThatPartOfTheWhole) {
    for (const Form form : {Form::android, Form::ios}) {
        style.shadow = {};
        const Rect plain = inkOf(drawn("One<br>two<br>three<br>", form));
        style.shadow = {.radius = 4, .dy = 5, .color = host::kOpaqueBlack};
        const auto picture = TextRenderer(form).renderHtmlWithShadow("One<br>two<br>three<br>", style).value();
        EXPECT_GT(inkOf(*picture->toBitmap()).bottom(), plain.bottom() + 5);

        Bitmap strip = Bitmap::newWithSize(200, 30).value();
        // The offset of -35 puts row 35 of the picture on the strip's first row. The blur reaches
        // 4 pixels and the shadow falls 5 lower, so letters outside the strip may darken it and
        // have to be taken into account.
        picture->renderToBitmap(strip, 0, -35);
        EXPECT_EQ(strip.getPixelData(), picture->toBitmap()->copyRegion({0, 35, 200, 30})->getPixelData());
    }
}

TEST_F(RichText, TheAppsOwnLayoutBreaksLines) {
    // Widths are measured with the same font and size as the layout uses, so the breaks do not
    // hang on fixed numbers.
    const auto widthOf = [](std::string_view text) { return double(measureText(text, host::defaultFont(), 20).width); };
    const struct {
        const char* html;
        double width;
        std::vector<std::string> lines;
    } cases[] = {
        {"", 1000, {}},
        {"A<br>B", 1000, {"A", "B"}},
        {"A<br><br>B", 1000, {"A", "", "B"}},
        {"<br>A", 1000, {"", "A"}},
        {"a \t\n b <u>c</u>", 1000, {"a b |c"}},
        {"<b>x</b> y", 1000, {"x| y"}},
        {"<b>xx</b> yy", widthOf("xxx"), {"xx", "yy"}},
        {"one two three", widthOf("one two"), {"one two ", "three"}},
        {"nnnnn", widthOf("nn"), {"nn", "nn", "n"}},
        {"õä", 1, {"õ", "ä"}},
    };
    // A space that ends a line does not count towards its width: "one two " fits into the width of
    // "one two". A word too long for the line is broken between characters, and a line takes at
    // least one of them, however narrow it is: at a width of 1 the two letters, each two bytes
    // long, still come out whole.
    for (const auto& [html, width, lines] : cases)
        EXPECT_EQ(linesOf(layOut(html, width)), lines) << html;
}

TEST_F(RichText, TheAppsOwnLayoutPlacesLinesAndParagraphs) {
    const double line = measureText("M", host::defaultFont(), 20).height;
    EXPECT_EQ(layOut("").height, 20);
    EXPECT_EQ(layOut("A<br><br>B").height, 20 + 3 * line);
    EXPECT_EQ(layOut("<br>A").lines.at(1).y, 40);

    const auto paragraphs = layOut("<p>A</p> <p><em>B</em></p>");
    EXPECT_THAT(linesOf(paragraphs), ElementsAre("A", "B"));
    // There are 20 above the text, then the first line, then 20 between the paragraphs. The space
    // between the two tags makes no line of its own.
    EXPECT_EQ(paragraphs.lines.at(1).y, 20 + line + 20);
    EXPECT_EQ(paragraphs.lines.at(1).blocks.at(0).font, style.font.bold);
}

TEST_F(RichText, AWebPageIsRenderedAtOnceOrLater) {
    const char* page = "<title>Hidden</title><script>no()</script><h1>Pere</h1><ul><li>One<li>Two</ul>";
    WebRenderer renderer = WebRenderer::create().value();
    const Bitmap now = renderer.render(page, 300).value();
    EXPECT_EQ(now.getPixelData(), renderer.render("<h1>Pere</h1><ul><li>One<li>Two</ul>", 300)->getPixelData());
    // Two blank pictures would be equal as well, so this makes sure that something was laid out.
    EXPECT_GT(now.height(), 80);
    EXPECT_EQ(errorOf(renderer.render(page, 300, 0ms)), "Error while rendering html.");

    // Also shows that the render that ran out of time just before has left the renderer ready for
    // another.
    ASSERT_TRUE(renderer.startRenderToPicture(page, 300));
    EXPECT_EQ(errorOf(renderer.startRenderToPicture(page, 300)), "Unable to start rendering.");
    // The render goes on only while events are handled, so they are run here until it is done. The
    // second start, refused above, must not have disturbed it.
    host.runEventsUntil([&] { return !renderer.isRenderingInProgress(); });
    EXPECT_EQ(renderer.finishRendering().value()->toBitmap()->getPixelData(), now.getPixelData());
}

} // namespace
} // namespace vosa::scene
