/*
 * Starts the app for a test, signs a user on and moves through its cards and tabs. Signing on
 * works by writing the settings and the remembered account before the launch. Opening a card puts
 * a second pager on the scene, so openCard() has to come before openTab(). Each step waits for its
 * animation to end, so the next touch meets a scene at rest.
 */
#include "app/app_driver.h"

#include "app/main_screen/magazine.h"
#include "app/splash.h"

namespace vosa::test {
namespace {

constexpr Milliseconds kCoverTime = 1100ms;
constexpr Milliseconds kFadeTime = 1200ms;

// Zooms one of a pager's pages open with a tap.
void open(Driver& driver, app::ZoomPager& pager, const std::function<bool(const app::CardRecord&)>& wanted) {
    // Pages are found by their record and not by position, so the order of the cards doesn't
    // matter.
    const auto page = data::findFirst(pager.pages(), [&](const app::Page& page) { return wanted(page.record); });
    if (!page)
        throw std::runtime_error("There is no such page");
    pager.jumpTo(*page);
    driver.frame();
    driver.settle(5s);
    // The page's own offset is added, so the tap lands on it even if the pager doesn't rest
    // exactly at the middle.
    driver.tap(Point{scene::screenWidth() / 2 + page->absolutex(), scene::screenHeight() * 0.8});
    driver.passUntil([&] { return pager.openPage() == page.get(); }, 5s);
    driver.pass(kFadeTime);
}

} // namespace

void AppDriver::launch() {
    start(running<app::Application>);
    // Before the first frame there is no splash either, so its absence counts only once a frame
    // has been drawn.
    passUntil([this] { return frameCount() > 0 && all<app::Splash>().empty(); });
    pass(kCoverTime);
}

void AppDriver::startSignedIn(const ReturningUser& user) {
    const nlohmann::json settings{
        {"language", user.language}, {"tutorialDone", true}, {"profileDone", true}, {"showHints", user.hints}};
    // Has to be written before launch(), so that the app finds the language and the finished
    // tutorial when it starts.
    host.documents.write("settings.json", settings.dump());
    rememberSignOn(user.account);
    launch();
    passUntil([this] { return !all<app::Magazine>().empty(); });
    pass(kFadeTime);
}

void AppDriver::openCard(std::string_view typeOrName) {
    open(*this, *all<app::ZoomPager>().at(0),
         [&](const app::CardRecord& card) { return card.cat_type == typeOrName || card.name == typeOrName; });
}

void AppDriver::openTab(std::string_view icon) {
    // The pager at index 1 is the one inside the open card. With no card open, at() throws.
    open(*this, *all<app::ZoomPager>().at(1), [&](const app::CardRecord& tab) { return tab.icon == icon; });
}

void AppDriver::goBack() {
    back();
    pass(2 * kFadeTime);
}

std::string AppDriver::whereabouts() const {
    std::string path;
    // An open card alone gives "doings", and with its shopping tab open "doings/shopping". With
    // nothing open the path is empty.
    for (const app::ZoomPager* pager : all<app::ZoomPager>()) {
        if (const app::Page* page = pager->openPage())
            path += path.empty() ? page->record.cat_type : "/" + page->record.icon;
    }
    return path;
}

// The frame is drawn either way, so that a test runs alike whether or not anybody looks.
void AppDriver::snapshot(std::string_view name) {
    frame();
    if (const char* folder = std::getenv("VOSA_SNAPSHOTS"))
        savePng(std::filesystem::path(folder) / fmt::format("{}.png", name));
}

} // namespace vosa::test
