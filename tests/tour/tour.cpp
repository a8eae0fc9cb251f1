#include "tour/tour.h"

#include "app/login/profile_step.h"
#include "app/login/terms_step.h"
#include "app/main_screen/magazine.h"
#include "app/views/members/app_gallery.h"
#include "app/views/tutorial.h"
#include "base/utf8.h"
#include "scene/label.h"
#include "scene/quad.h"
#include "widgets/controls/loading.h"
#include "widgets/fields/input.h"

#include <regex>

namespace vosa::test {
namespace {

// A number that no member has, for the new user's profile.
constexpr const char* kFreeNumber = "37255500199";

// Where the new geofence goes: on the map that a member's tab shows, south-west of the demo family's home.
constexpr host::LatLng kOpenGround{59.3985, 24.6905};

// A missing picture is drawn in this grey. A square of it this large, as a share of the screen's width, is one.
constexpr double kGreySquare = 1.0 / 20;

constexpr Milliseconds kStepChange = 1200ms;

bool isMissingGrey(host::Rgba pixel) {
    const int grey = static_cast<int>(scene::kMissingGrey.red * 255);
    const auto near = [&](int channel) { return channel == grey || channel == grey + 1; };
    return near(pixel.red) && near(pixel.green) && near(pixel.blue);
}

// The top-left corner of the first square of missing grey that is at least `side` pixels wide.
std::optional<std::pair<int, int>> findGreySquare(const host::Bitmap& picture, int side) {
    // The side of the largest square of grey that ends at each pixel of the row above, and of this one.
    std::vector<int> above(picture.width() + 1), here(picture.width() + 1);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            here[x + 1] = isMissingGrey(picture.pixel(x, y)) ? 1 + std::min({above[x], above[x + 1], here[x]}) : 0;
            if (here[x + 1] >= side)
                return std::pair{x - side + 1, y - side + 1};
        }
        std::swap(above, here);
    }
    return std::nullopt;
}

// A key where its text should be, such as "hints.profile", or a name that was never filled in.
bool looksUnfinished(const std::string& text) {
    static const std::regex kKey(R"([a-z]+(_[a-z]+)*(\.[a-z_]+)+)");
    return std::regex_match(text, kKey) || text.find("{USER}") != std::string::npos;
}

std::string_view formOf(host::OsName os) {
    return os == host::OsName::ios ? "ios" : "android";
}

// Walks up from a node to the first of a type.
template <class T>
bool isWithin(const scene::Node& node) {
    for (const scene::Node* up = &node; up; up = up->parent()) {
        if (dynamic_cast<const T*>(up))
            return true;
    }
    return false;
}

} // namespace

// The pictures of an earlier walk of the same kind go, so that none is left of a step that is no longer taken.
Tour::Tour(Options options) : options_(std::move(options)) {
    std::filesystem::create_directories(options_.folder);
    for (const auto& entry : std::filesystem::directory_iterator(options_.folder)) {
        if (entry.path().filename().string().starts_with(name() + "-") && entry.path().extension() == ".png")
            std::filesystem::remove(entry.path());
    }
}

Tour::~Tour() {
    dropDriver();
}

std::string Tour::name() const {
    return fmt::format("{}-{}-{}x{}", app::languageId(options_.language), formOf(options_.os), options_.screen.width,
                       options_.screen.height);
}

const app::Translations& Tour::texts() const {
    return app::translations();
}

void Tour::walk() {
    try {
        onboard();
        visitScreens();
    } catch (const Fault&) {
        throw;
    } catch (const std::exception& error) {
        checkFailures(fmt::format("the step after {}", lastStop_));
        throw Fault(fmt::format("At the step after {}: {}", lastStop_, error.what()));
    }
    dropDriver();
    checkFailures("the end");
}

// The app that ran before goes first, since it still has GL objects to delete in its own context.
void Tour::newDriver() {
    dropDriver();
    driver_ = std::make_unique<AppDriver>(HostOptions{.os = options_.os, .screen = options_.screen});
    map_ = std::make_unique<TourMap>(*driver_);
}

// The app goes before the map's views, which its map lies in, and they before the host.
void Tour::dropDriver() {
    if (driver_)
        driver_->stop();
    map_.reset();
    driver_.reset();
}

// A new user, from the choice of language to the main screen.
void Tour::onboard() {
    newDriver();
    const std::string language(app::languageId(options_.language));
    driver().launch();
    driver().pass(2500ms);
    look("language");
    driver().tapRound(language);
    // The sign-on form is the host's own view, which covers the app and is not in its pictures.
    driver().passUntil([this] { return driver().host.authenticators && driver().host.authenticators->open; });
    driver().signOn("uus");

    const auto reach = [this]<class Step>(Step*) {
        if (!driver().passUntil([this] { return !driver().all<Step>().empty(); }, 20s))
            checkFailures("the onboarding");
        driver().pass(kStepChange);
    };
    reach(static_cast<app::TermsStep*>(nullptr));
    look("terms", {texts().terms.title});
    tapRound(texts().accept + " button");

    reach(static_cast<app::ProfileStep*>(nullptr));
    look("profile-hint");
    driver().tap(Point{240, 200});
    driver().pass(1s);
    for (const auto& [row, text] : {std::pair{"name", "Uku"}, std::pair{"phone", kFreeNumber}}) {
        driver().tap(driver().get(fmt::format("{} row", row)));
        driver().type(std::string(12, '\b') + text + "\n");
    }
    look("profile");
    tapRound(texts().confirm + " button");
    look("verification");

    reach(static_cast<app::Tutorial*>(nullptr));
    for (int page = 1; page <= 3; ++page) {
        look(fmt::format("tutorial-{}", page));
        tapRound(texts().forward + " button");
    }
    reach(static_cast<app::Magazine*>(nullptr));
    driver().pass(1s);
    look("main-new-user");
}

// Mari, who knows the app, through every card and every tab.
void Tour::visitScreens() {
    newDriver();
    driver().startSignedIn({.language = std::string(app::languageId(options_.language))});
    look("main");
    visitActivities();
    visitMember();
    visitHome();
    visitOwnCards();
    visitSettings();
    visitAddScreen();
}

void Tour::visitActivities() {
    driver().openCard("doings");
    look("activities");
    visitTab("shopping", "shopping", {utf8::uppercase(texts().shopping.title)});
    visitTab("messages", "messages");
    visitTab("reminder", "events");
    visitTab("iq", "event-preferences");
    driver().goBack();
}

void Tour::visitMember() {
    // Members have their devices only once the home's Wi-Fi has been read.
    data::manager().wifi.getWifiDevicesOfAll();
    driver().finishWork();

    driver().openCard("Jaan");
    look("member");
    driver().openTab("map");
    driver().pass(kStepChange);
    map_->awaitTiles();
    look("member-map");
    map_->longPress(kOpenGround);
    // The map moves to the new pin, and the editor's snapshot, which comes a moment later, waits only so long for
    // tiles.
    map_->awaitTiles();
    driver().pass(800ms);
    look("geofence-members", {texts().map.choose_family});
    backTo("user");

    driver().openTab("internet");
    look("member-internet");
    lookAtTheEnd("member-internet-chart");
    driver().goBack();
    visitTab("iq", "geofence-notifications");
    visitTab("profile", "member-profile");
    visitTab("rights", "member-rights");
    driver().goBack();
}

void Tour::visitHome() {
    driver().openCard("Home");
    look("home");
    driver().openTab("internet");
    driver().passUntil([this] { return driver().all<widgets::Loading>().empty(); }, 20s);
    look("home-wifi");
    driver().goBack();
    visitTab("tv", "home-tv");
    visitTab("profile", "home-profile");
    visitTab("rights", "home-rights");
    driver().goBack();
}

void Tour::visitOwnCards() {
    driver().openCard("map");
    driver().pass(kStepChange);
    map_->awaitTiles();
    look("family-map");
    driver().goBack();
    driver().openCard("internet");
    look("own-internet");
    lookAtTheEnd("own-internet-chart");
    driver().goBack();
}

void Tour::visitSettings() {
    driver().openCard("settings");
    look("settings-card");
    visitTab("profile", "own-profile");
    visitTab("rights", "own-rights");
    visitTab("contracts", "contracts");
    visitTab("seaded", "settings");
    visitTab("feedback", "feedback");
    driver().goBack();
}

void Tour::visitAddScreen() {
    driver().openCard("addnew");
    look("add", {texts().add.description});
    driver().holdRoute("GET /api/products/devices");
    tapRound("Paldrom button");
    look("contract-search");
    driver().releaseRoute("GET /api/products/devices");
    driver().pass(3s);
    look("contracts-found");
    backTo("");
    driver().openCard("addnew");

    tapRound("Home button");
    look("home-prompt");
    tapRound("No button");
    look("home-editor");
    tapRound("App gallery button", 100ms);
    look("gallery");
    driver().tap(*driver().the<app::AppGallery>().ready);
    driver().pass(kStepChange);
    look("picture-crop");
    tapRound(texts().ready + " button", 500ms);
    driver().pass(kStepChange);
    look("main-with-new-home");
}

void Tour::visitTab(std::string_view icon, std::string_view stop, const std::vector<std::string>& texts) {
    driver().openTab(icon);
    look(stop, texts);
    driver().goBack();
}

void Tour::backTo(std::string_view whereabouts) {
    constexpr int kMostSteps = 4;
    for (int step = 0; step < kMostSteps && driver().whereabouts() != whereabouts; ++step)
        driver().goBack();
    if (driver().whereabouts() != whereabouts)
        throw Fault(
            fmt::format("After {}: back leads to '{}', not to '{}'", lastStop_, driver().whereabouts(), whereabouts));
}

void Tour::tapRound(std::string_view button, Milliseconds then) {
    driver().tapRound(button);
    driver().pass(then);
}

void Tour::lookAtTheEnd(std::string_view stop) {
    constexpr int kFlings = 3;
    for (int fling = 0; fling < kFlings; ++fling)
        driver().fling({240, 700}, {240, 200});
    driver().pass(kStepChange);
    look(stop);
}

void Tour::look(std::string_view stop, const std::vector<std::string>& texts) {
    ++stops_;
    lastStop_ = stop;
    const auto file = options_.folder / fmt::format("{}-{:02}-{}.png", name(), stops_, stop);
    driver().frame();
    driver().savePng(file);
    pictures_.push_back(file);
    checkFailures(stop);
    checkTexts(stop, texts);
    checkPicture(stop);
}

void Tour::checkFailures(std::string_view stop) const {
    if (failures_.size() == 0)
        return;
    // A failure that was added with a message begins with a line of its own that says only that it failed.
    std::string what = failures_.GetTestPartResult(0).message();
    if (what.starts_with("Failed\n"))
        what.erase(0, what.find('\n') + 1);
    std::ranges::replace(what, '\n', ' ');
    throw Fault(fmt::format("At {}: {}", stop, what));
}

void Tour::checkTexts(std::string_view stop, const std::vector<std::string>& expected) const {
    for (const std::string& text : expected) {
        if (text.empty() || !driver().sees(text))
            throw Fault(fmt::format("At {}: '{}' is not on the screen", stop, text));
    }
    for (const std::string& text : driver().seenTexts()) {
        if (looksUnfinished(text))
            throw Fault(fmt::format("At {}: '{}' is not a finished text", stop, text));
    }
    for (const scene::Label* label : driver().all<scene::Label>()) {
        if (label->text().empty() && driver().sees(*label) && !isWithin<widgets::Input>(*label))
            throw Fault(fmt::format("At {}: the label '{}' is empty", stop, label->identifier));
    }
}

void Tour::checkPicture(std::string_view stop) {
    const host::Bitmap& picture = driver().picture();
    const int side = std::max(8, static_cast<int>(picture.width() * kGreySquare));
    if (const auto corner = findGreySquare(picture, side))
        throw Fault(fmt::format("At {}: a picture is missing at {},{}", stop, corner->first, corner->second));
}

} // namespace vosa::test
