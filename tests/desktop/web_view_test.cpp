#include "base/checked_build.h"
#include "desktop/desktop_test.h"
#include "desktop/web/text_web_view.h"
#include "support/processor_time.h"
#include "support/repeated.h"

namespace vosa::desktop {
namespace {

using test::repeated;

using test::processorTime;

struct Web : DesktopTest {
    Web() {
        view.setBounds({0, 0, 600, 400});
        view.show();
    }

    // Gives the address at which the navigation ended.
    std::string finished(const std::function<void()>& navigate) {
        std::optional<std::string> address;
        view.onPageFinished = [&](const std::string& page) { address = page; };
        navigate();
        host.runEventsUntil([&] { return address.has_value(); });
        return address.value_or("");
    }

    std::string visit(const std::string& address) {
        return finished([&] { view.openUrl(address); });
    }

    double scrolled() {
        double y = -1;
        view.onGetPositionResponse = [&](Point position) { y = position.y; };
        view.beginGetScrollPosition();
        host.events.run();
        return y;
    }

    std::vector<std::uint8_t> pixels() {
        view.render();
        const host::Bitmap bitmap = view.getRenderBitmap().value();
        return {bitmap.bytes().begin(), bitmap.bytes().end()};
    }

    TextWebView view{views, gateway().caFile()};
};

TEST_F(Web, GoesBackToAPageAsItWasLeft) {
    view.layoutSlice = 1h; // so that the page is measured whole however busy the machine
    std::string page = "<h1>Kaldaküla news</h1><script>alert(1)</script>";
    for (int line = 0; line < 40; ++line)
        page += fmt::format("<p>The <b>ferry</b> number {} leaves on <i>time</i>.</p>", line);
    const std::string first = gateway().serve("/news", page, "text/html");
    const auto blank = pixels();

    EXPECT_EQ(visit(first), first);
    look(view, "web_view");
    views.wheel({100, 100}, -2);
    EXPECT_EQ(scrolled(), 240);
    const auto left = pixels();
    EXPECT_NE(left, blank);

    visit("file:///etc/passwd");
    EXPECT_EQ(scrolled(), 0);
    EXPECT_EQ(finished([&] { view.goBack(); }), first);
    EXPECT_EQ(pixels(), left);

    bool canGoBack = true;
    view.onCanGoBackResponse = [&](bool answer) { canGoBack = answer; };
    view.beginCanGoBack();
    host.events.run();
    EXPECT_FALSE(canGoBack);
}

// Its text has the app's scale, and keeps its place when a resized window changes that.
TEST_F(Web, FollowsTheScaleOfTheAppsPicture) {
    view.layoutSlice = 1h; // so that its place is exact however busy the machine
    std::string page;
    for (int line = 0; line < 40; ++line)
        page += fmt::format("<p>Line {}</p>", line);
    visit(gateway().serve("/lines", page, "text/html"));
    views.wheel({100, 100}, -2);
    const auto large = pixels();

    views.setSurface({480, 854});
    const auto small = pixels();
    EXPECT_EQ(scrolled(), 120);
    views.setSurface({960, 1708});
    EXPECT_EQ(pixels(), large);
    EXPECT_NE(small, large);
}

// A word wider than the line is broken as quickly as any text, and a page nested deeper than any reader could follow
// is shown with its text.
TEST_F(Web, ShowsALongWordAndADeepPageAtOnce) {
    const auto blank = pixels();
    std::string deep;
    for (int level = 0; level < 400'000; ++level)
        deep += "<svg>";
    for (const std::string& page : {"<p>" + std::string(100'000, 'w') + "</p>", deep + "Deep inside"}) {
        const std::string address = gateway().serve("/page", "<p>Shown " + page, "text/html");
        const auto before = processorTime();
        visit(address);
        const auto shown = pixels();
        EXPECT_LT(processorTime() - before, 3s);
        EXPECT_NE(shown, blank);
    }
}

// How many of the pixels are not white.
std::size_t inked(const std::vector<std::uint8_t>& pixels) {
    std::size_t count = 0;
    for (std::size_t at = 0; at + 3 < pixels.size(); at += 4)
        count += pixels[at] < 128 ? 1 : 0;
    return count;
}

// Pages that took the parser, the wrapping or the layout minutes, or that crashed the app (the last two fail an
// assertion of the parser, read in this process and in another), each shown with a few
// blocks laid out on the app thread, while the rest of a long page is measured a slice at a time.
// The app thread's time to show each page, in which the checkers' build has the three seconds in which a page must
// show.
constexpr auto kShownWithin = kCheckedSlowdown * 1s;

TEST_F(Web, ShowsAnyPageAtOnce) {
    const auto joined = [](std::string_view joiner, std::size_t letters) {
        std::string all = "a";
        for (std::size_t i = 1; i < letters; ++i)
            all += std::string(joiner) + "a";
        return all;
    };
    const std::vector<std::string> pages{
        repeated("<svg><![CDATA[></svg>]]>", 400'000),
        repeated("<q><script><!--<script></script></q>--></script>", 300'000),
        repeated("<select><template></select>", 400'000),
        repeated("<div><select><script></select></div></script></select>", 20'000),
        "<p>" + joined("\u200D", 100'000),
        "<p>" + repeated("a\u0301", 1) + repeated("\u0301", 100'000),
        repeated("Plain text without any tags at all. ", 10'000'000 / 36),
        "<p>" + repeated("<b>word</b> ", 100'000),
        repeated("<b><i>x</b>y</i>", 40'000),
        "<table><svg><foreignobject><![CDATA[x]]>y",
        "<table><svg><foreignobject><![CDATA[x]]>y" + std::string(20'000, ' '),
    };
    const auto blank = pixels();
    for (const std::string& page : pages) {
        const std::string address = gateway().serve("/page", "<p>Shown " + page, "text/html");
        const auto before = processorTime();
        visit(address);
        const auto shown = pixels();
        EXPECT_LT(processorTime() - before, kShownWithin) << page.substr(0, 60);
        EXPECT_NE(shown, blank) << page.substr(0, 60);
    }
}

// A resize lays out only what is in view, and deep down a long page, past where Pango's and Cairo's units overflow,
// each line is drawn in its own place.
TEST_F(Web, ALongPageIsLaidOutForWhatIsInView) {
    std::string page = "<p>";
    for (int line = 0; line < 100'000; ++line)
        page += fmt::format("Line {:06} of one long paragraph<br>", line);
    view.pageBounds.time = 1h; // read in well under a second, but not on every busy machine
    visit(gateway().serve("/long", page, "text/html"));
    const auto top = pixels();

    // What is in view, without the slices in which the rest is measured between events.
    view.layoutSlice = 0ms;
    const auto before = processorTime();
    views.setSurface({480, 854});
    pixels();
    views.setSurface({960, 1708});
    EXPECT_LT(processorTime() - before, 300ms);
    view.layoutSlice = 40ms;

    view.setScrollPosition({0, 4'000'000});
    EXPECT_GT(scrolled(), 2'500'000);
    const auto deep = pixels();
    look(view, "web_view_deep");
    EXPECT_NEAR(double(inked(deep)), double(inked(top)), 0.2 * double(inked(top)));
}

// A page over the bound says so.
TEST_F(Web, RefusesAPageOverSixteenMegabytes) {
    visit(gateway().serve("/huge", std::string(17 << 20, 'x'), "text/plain"));
    const auto refused = pixels();
    look(view, "web_view_refused");
    visit(
        gateway().serve("/said", "<h2>The page could not be shown</h2><p>The page is larger than 16 MB", "text/html"));
    EXPECT_EQ(pixels(), refused);
}

TEST_F(Web, FollowsARedirectWithItsCookies) {
    const std::string target = gateway().serve("/target", "Here", "text/html");
    gateway().traffic().inject(
        "GET /start",
        {.answer = gateway::Reply{.status = 302, .headers = {{"Location", "/target"}, {"Set-Cookie", "b=2; Secure"}}}});
    view.setCookie("127.0.0.1", "a", "1");
    view.setCookie("elsewhere.example", "c", "3");

    EXPECT_EQ(visit(gateway().origin() + "/start"), target);
    EXPECT_EQ(gateway().traffic().requests("GET /target").at(0).header("Cookie"), "a=1; b=2");
}

TEST(Cookies, GoOnlyWhereTheyBelong) {
    CookieJar jar;
    jar.set(".Shop.example", "wide", "1");
    jar.set("shop.example", "broken", "x\r\nHost: elsewhere");
    jar.receive("shop.example", "own=2; Domain=example; Secure");

    EXPECT_EQ(jar.headerFor("shop.example", true), "own=2; wide=1");
    EXPECT_EQ(jar.headerFor("shop.example", false), "wide=1");
    EXPECT_EQ(jar.headerFor("www.shop.example", true), "wide=1");
    EXPECT_EQ(jar.headerFor("workshop.example", true), "");
}

} // namespace

} // namespace vosa::desktop
