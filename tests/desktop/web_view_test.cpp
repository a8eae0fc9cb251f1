#include "desktop/desktop_test.h"
#include "desktop/web/text_web_view.h"
#include "support/processor_time.h"

namespace vosa::desktop {
namespace {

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
        const std::string address = gateway().serve("/page", page, "text/html");
        const auto before = processorTime();
        visit(address);
        const auto shown = pixels();
        EXPECT_LT(processorTime() - before, 3s);
        EXPECT_NE(shown, blank);
    }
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
