#include "bench/app.h"

#include "app/app_driver.h"
#include "app/main_screen/zoom_pager.h"
#include "bench/measures.h"

#include <set>

namespace vosa::bench {
namespace {

using test::AppDriver;
using WallClock = std::chrono::steady_clock;

constexpr Point kDragRight{420, 700};
constexpr Point kDragLeft{40, 700};
constexpr Point kListLow{240, 650};
constexpr Point kListHigh{240, 250};
constexpr Milliseconds kGlide = 1s;
constexpr int kCardDrags = 2;
constexpr int kFlings = 3;
constexpr Milliseconds kFlingGlide = 2s;

// A frame lasts from the end of the one before until it is on the display, less the time that the driver stood
// still for the gateway's workers: in the app they go on beside the frames.
class AppBench {
public:
    AppBench();

    void run();
    void flingShopping(int items);

private:
    void measure(const std::string& action, const std::function<void()>& act);
    void framePresented();
    bool workersBusy();

    void dragCards();
    void goThroughCard(const std::string& type);
    void scroll(const std::string& screen);

    AppDriver driver_{{.display = test::Display::window}};
    Callback<bool()> driverWorkersBusy_;

    FrameTimes* current_ = nullptr;
    FrameTimes all_;
    WallClock::time_point last_;
    Duration waited_{};
    std::optional<WallClock::time_point> waitingSince_;
};

AppBench::AppBench() : driverWorkersBusy_(std::move(driver_.workersBusy)) {
    driver_.workersBusy = [this] { return workersBusy(); };
    driver_.presented = [this] { framePresented(); };
}

bool AppBench::workersBusy() {
    const bool busy = driverWorkersBusy_();
    const auto now = WallClock::now();
    if (busy && !waitingSince_)
        waitingSince_ = now;
    if (!busy && waitingSince_)
        waited_ += now - *std::exchange(waitingSince_, std::nullopt);
    return busy;
}

// A frame in which nothing has changed is stepped but not drawn, and counts too: it may have had work to do.
void AppBench::framePresented() {
    const auto now = WallClock::now();
    const Duration frame = now - last_ - waited_;
    last_ = now;
    waited_ = {};
    if (current_) {
        current_->add(frame);
        all_.add(frame);
    }
}

void AppBench::measure(const std::string& action, const std::function<void()>& act) {
    FrameTimes times;
    current_ = &times;
    last_ = WallClock::now();
    waited_ = {};
    act();
    current_ = nullptr;
    times.print(action);
}

void AppBench::run() {
    // The start is timed on its own: its first frame follows the making of the whole app.
    measure("start signed in", [this] { driver_.startSignedIn(); });
    all_ = {};
    fmt::print("main screen: peak memory {:.1f} MB\n", peakMegabytes());

    measure("drag the cards", [this] { dragCards(); });
    std::set<std::string> seen;
    for (const auto& card : driver_.all<app::ZoomPager>().at(0)->pages()) {
        if (seen.insert(card->record.cat_type).second)
            goThroughCard(card->record.cat_type);
    }
    all_.print("all of the above but the start");
}

// Each added item is a copy of one of the demo family's, numbered.
void AppBench::flingShopping(int items) {
    driver_.gateway().edit([items](nlohmann::json& state) {
        nlohmann::json& list = state["shopping"];
        const nlohmann::json demo = list;
        for (auto added = static_cast<int>(list.size()); added < items; ++added) {
            nlohmann::json item = demo.at(added % demo.size());
            item["id"] = fmt::format("bench-{}", added);
            item["content"] = fmt::format("{} {}", item["content"].get<std::string>(), added + 1);
            list.push_back(std::move(item));
        }
    });
    driver_.startSignedIn();
    driver_.openCard("doings");
    driver_.openTab("shopping");
    measure(fmt::format("fling a shopping list of {} items", items), [this] {
        for (int fling = 0; fling < kFlings; ++fling) {
            driver_.fling(kListLow, kListHigh);
            driver_.pass(kFlingGlide);
            driver_.fling(kListHigh, kListLow);
            driver_.pass(kFlingGlide);
        }
    });
}

void AppBench::dragCards() {
    for (const auto& [from, to] : {std::pair{kDragRight, kDragLeft}, std::pair{kDragLeft, kDragRight}}) {
        for (int drag = 0; drag < kCardDrags; ++drag) {
            driver_.drag(from, to);
            driver_.pass(kGlide);
        }
    }
}

void AppBench::goThroughCard(const std::string& type) {
    measure("zoom open " + type, [&] { driver_.openCard(type); });
    const auto pagers = driver_.all<app::ZoomPager>();
    if (pagers.size() < 2) {
        scroll(type);
    } else {
        for (const auto& tab : pagers.at(1)->pages()) {
            const std::string screen = type + "/" + tab->record.icon;
            measure("zoom open " + screen, [&] { driver_.openTab(tab->record.icon); });
            scroll(screen);
            measure("zoom shut " + screen, [&] { driver_.goBack(); });
        }
    }
    measure("zoom shut " + type, [&] { driver_.goBack(); });
}

// Down the screen and back up, as a finger would.
void AppBench::scroll(const std::string& screen) {
    const std::string before = driver_.whereabouts();
    measure("scroll " + screen, [&] {
        driver_.drag(kListLow, kListHigh);
        driver_.pass(kGlide);
        driver_.drag(kListHigh, kListLow);
        driver_.pass(kGlide);
    });
    if (driver_.whereabouts() != before)
        throw std::runtime_error(fmt::format("Scrolling {} left it at '{}'", screen, driver_.whereabouts()));
}

} // namespace

int runApp() {
    AppBench bench;
    bench.run();
    return EXIT_SUCCESS;
}

int runShopping(int items) {
    AppBench bench;
    bench.flingShopping(items);
    return EXIT_SUCCESS;
}

} // namespace vosa::bench
