/*
 * Plays through the internet tab of a member: the switches for all internet, mobile data and
 * single devices, renaming and removing devices, and the chart of the data plan. Every test reads
 * the home's Wi-Fi first where it needs devices, then touches rows and compares switches, stored
 * records and requests. A refused change has to be undone in both the switches and the records,
 * even when the tab has closed meanwhile. The chart is checked by pixels and by where its parts
 * come to rest.
 */
#include "app/home/home_driver.h"
#include "app/views/common/header_bar.h"
#include "app/views/common/rights_gate.h"
#include "scene/masked_fbo_object.h"

namespace vosa::test {
namespace {

using testing::Contains;

constexpr const char* kBlockAll = "PUT /api/devices/phone-liis/data/block";
constexpr const char* kBlockMobile = "PUT /api/device/{id}/mobiledata/block";
constexpr const char* kBlockDevice = "PUT /api/devices/{id}/wifi/blockMacAddresses";

// All of the internet, mobile data, and her two devices.
std::string switchesOfLiis(HomeDriver& driver) {
    // One digit for each row from top to bottom, 1 for on. "0101" is all internet off, mobile data
    // on, the tablet off and the laptop on. A row that cannot be found throws instead of counting
    // as off.
    std::string states;
    for (const std::string& row : {texts().internet.header, texts().internet.mobile_internet,
                                   std::string("Liis's tablet"), std::string("Liis's laptop")})
        states += driver.isOn(row) ? '1' : '0';
    return states;
}

// Channels run from 0 to 1 and become bytes by rounding, so 0.5 gives 128. The result is opaque,
// as the pixels of the screen are compared with it.
host::Rgba rgbaOf(Color color) {
    const auto level = [](double channel) { return static_cast<std::uint8_t>(std::lround(channel * 255)); };
    return {level(color.red), level(color.green), level(color.blue), 255};
}

TEST(HomeInternet, OneSwitchBlocksEverythingAndARefusalPutsEverythingBack) {
    HomeDriver driver;
    driver.openInternetOf("Liis");
    driver.snapshot("internet");
    // One refusal only, so the same flip goes through the second time.
    driver.refuse(kBlockAll, 403, 1);
    driver.flip(texts().internet.header);
    EXPECT_EQ(switchesOfLiis(driver), "1111");
    EXPECT_EQ(HomeDriver::member("phone-liis").wifidevices->at(0)->status, true);

    driver.flip(texts().internet.header);
    EXPECT_EQ(switchesOfLiis(driver), "0000");
    EXPECT_EQ(driver.count(kBlockAll), 2);
    // The rows below went off with the one request. None of them may send a block of its own.
    EXPECT_EQ(driver.count(kBlockMobile) + driver.count(kBlockDevice), 0);
}

TEST(HomeInternet, ASingleSwitchGoesBackOnARefusalButNotWithoutAConnection) {
    HomeDriver driver;
    driver.openInternetOf("Liis");
    driver.flip("Liis's tablet");
    // The top switch stands for everything being on, so one blocked device turns it off, and
    // allowing that device turns it on again.
    EXPECT_EQ(switchesOfLiis(driver), "0101");
    driver.flip("Liis's tablet");
    EXPECT_EQ(switchesOfLiis(driver), "1111");

    driver.refuse(kBlockDevice);
    driver.refuse(kBlockMobile);
    driver.flip("Liis's laptop");
    driver.flip(texts().internet.mobile_internet);
    EXPECT_EQ(switchesOfLiis(driver), "1111");
    EXPECT_THAT(driver.host.analytics.events, Contains("Clicks|main.user.internet|Toggle device mobile internet|0"));

    // The refusals have to be lifted first, so that this route now fails for want of a connection
    // and not with an answer.
    driver.releaseRoute(kBlockDevice);
    driver.cutRoute(kBlockDevice);
    driver.flip("Liis's laptop");
    // Without an answer the change is kept, unlike after a refusal.
    EXPECT_EQ(HomeDriver::member("phone-liis").wifidevices->at(1)->status, false);
}

TEST(HomeInternet, ARefusalThatComesAfterTheTabHasClosedStillMendsTheRecord) {
    HomeDriver driver;
    driver.openInternetOf("Liis");
    // Keeps the record itself at hand, as the switches will be gone by the time it is put right.
    const auto tablet = HomeDriver::member("phone-liis").wifidevices->at(0);
    driver.holdRoute(kBlockDevice);
    driver.flip("Liis's tablet");
    driver.goBack();
    EXPECT_TRUE(driver.all<app::AccessSwitch>().empty());
    EXPECT_EQ(tablet->status, false);

    // The held request is judged when it is let go. By then Mari has lost the right to block, so
    // it comes back refused.
    driver.grant("control");
    driver.releaseRoute(kBlockDevice);
    driver.frame();
    EXPECT_EQ(tablet->status, true);
}

TEST(HomeInternet, ATapRenamesADeviceAndASlideOffersToRemoveIt) {
    HomeDriver driver;
    driver.openInternetOf("Liis");
    driver.tapRow("Liis's tablet");
    // A name of blanks counts as none, and nothing is sent.
    driver.type("  \n");
    EXPECT_EQ(driver.count("PUT /api/lanHosts/{id}"), 0);
    driver.tapRow("Liis's laptop");
    driver.type("School\n");
    EXPECT_EQ(driver.lastBody("PUT /api/lanHosts/host-4")["name"], "School");

    // Both places are taken before the slide, because the row will be gone when they are needed
    // for comparison.
    const Point end = driver.endOfRow("Liis's tablet");
    const double glassY = driver.centreOf(driver.get("usage chart")).y;
    driver.drag({300, end.y}, {220, end.y});
    driver.pass(200ms);
    driver.snapshot("internet-remove");
    driver.refuse("DELETE /api/lanHosts/host-3", 403, 1);
    // The slide has brought the remove button to the right end of the row. The first tap is
    // refused and leaves the row and its button in place, so the same point works again.
    driver.tap(end);
    EXPECT_TRUE(driver.sees("Liis's tablet"));
    driver.tap(end);
    EXPECT_FALSE(driver.sees("Liis's tablet"));
    EXPECT_NEAR(driver.endOfRow("School").y, end.y, 1);
    // Whatever lies below the removed row moves up by the 90 of its height.
    EXPECT_EQ(driver.centreOf(driver.get("usage chart")).y, glassY - 90);
}

TEST(HomeInternet, WithControlNothingSwitchesAndWithReadThereIsAGate) {
    HomeDriver driver;
    driver.open("Helmi", "internet");
    driver.snapshot("internet-control");
    EXPECT_FALSE(driver.sees(texts().internet.header));
    // The row for all internet is left out, so mobile data comes first: 120 of header and half of
    // a 90 high row make 165.
    EXPECT_NEAR(driver.depthOf(driver.withText(texts().internet.mobile_internet)), 165, 1);
    driver.flip(texts().internet.mobile_internet);
    EXPECT_EQ(driver.count(kBlockMobile), 0);

    // The first step back closes the tab, the second the card, so that another card can be opened.
    driver.goBack();
    driver.goBack();
    driver.open("Peeter", "internet");
    driver.tapRound(texts().newrequest + " button");
    EXPECT_EQ(driver.count("POST /api/devices/phone-peeter/requestPermission"), 1);
}

TEST(HomeInternet, TheGlassShowsTheRemainderAboveWhatIsUsed) {
    HomeDriver driver;
    driver.openInternetOf("Jaan");
    driver.drag({200, 800}, {200, 400});
    driver.pass(1s);
    driver.snapshot("internet-glass");

    // He has used 65 %, so the bands meet 73.8 below the top.
    const auto& glass = driver.the<scene::MaskedFboObject>();
    // The glass is 211 high, so its top lies 105.5 above its centre.
    const Point top{driver.centreOf(glass).x, driver.depthOf(glass) - 105.5};
    // 35 % of 211 is 73.8. The point at 71 still lies in the green remainder, and the one at 77 in
    // the band of Jaan's colour.
    EXPECT_THAT(driver.pixel(top + Point{0, 71}), isColor(rgbaOf(app::kGreen), 12));
    EXPECT_THAT(driver.pixel(top + Point{0, 77}), isColor(rgbaOf(*HomeDriver::member("phone-jaan").color), 12));
}

// Russian gives each figure two lines, and the chart stands lower for them; a small phone has less room. At the end of
// the list, every part of the chart is whole on the screen below the header all the same.
TEST(HomeInternet, TheWholeChartComesIntoViewInEveryLanguageAndSize) {
    for (const char* language : {"est", "eng", "rus"}) {
        for (const PixelSize screen : {PixelSize{480, 854}, PixelSize{320, 568}}) {
            SCOPED_TRACE(fmt::format("{} {}x{}", language, screen.width, screen.height));
            HomeDriver driver({.language = language, .screen = screen});
            driver.openInternetOf("Jaan");
            // One fling may not reach the end of the list, above all on the small screen.
            for (int fling = 0; fling < 3; ++fling)
                driver.fling({200, 700}, {200, 200});
            driver.pass(2s);
            driver.snapshot(fmt::format("internet-end-{}-{}", language, screen.width));

            const scene::Node& chart = driver.get("usage chart");
            // Every part has to fit as a whole: its upper edge below the header and its lower edge
            // on the screen.
            for (const auto& part : chart.children()) {
                const double centre = driver.centreOf(*part).y;
                EXPECT_GE(centre - part->height() / 2, app::HeaderBar::kHeight) << part->identifier;
                EXPECT_LE(centre + part->height() / 2, scene::screenHeight()) << part->identifier;
            }
            EXPECT_TRUE(driver.sees("6.5 GB"));
            EXPECT_TRUE(driver.sees(texts().internet.ownUsage));
        }
    }
}

TEST(HomeInternet, MyOwnCardHasTheSharedPlanInRussianOnIos) {
    HomeDriver driver({.language = "rus", .os = host::OsName::ios});
    driver.readWifi();
    driver.openCard("internet");
    EXPECT_TRUE(driver.all<app::RightsGate>().empty());
    driver.tapRow("Mari's laptop");
    driver.type("Рабочий ноутбук Марии Петровны");
    // Ends the renaming by a touch elsewhere. The point lies on the row for all internet, whose
    // switch must not react.
    driver.tap(Point{240, 200});
    EXPECT_EQ(driver.lastBody("PUT /api/lanHosts/host-1")["name"], "Рабочий ноутбук Марии Петровны");
    EXPECT_TRUE(driver.isOn(texts().internet.header)) << "the touch that ends typing does nothing else";
    driver.snapshot("internet-russian-top");

    driver.drag({200, 800}, {200, 300});
    driver.pass(1s);
    driver.snapshot("internet-russian");
    // Used amount and limit share a unit, so it is written once.
    EXPECT_TRUE(driver.sees("3.9/6 GB"));
    EXPECT_TRUE(driver.sees(texts().internet.familyUsage));
}

} // namespace
} // namespace vosa::test
