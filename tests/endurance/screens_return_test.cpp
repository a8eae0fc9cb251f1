#include "app/app_driver.h"
#include "data/net/worker_node.h"
#include "endurance/endurance.h"
#include "scene/gl/gl_resources.h"

#include <filesystem>

namespace vosa::test {
namespace {

// Where a user can go from the main screen: a card, and one of its tabs if it has them.
struct Place {
    std::string_view card;
    std::string_view tab;
};

constexpr Place kPlaces[] = {
    {"doings", "shopping"},
    {"doings", "reminder"},
    {"doings", "messages"},
    {"doings", "iq"},
    {"map", ""},
    {"internet", ""},
    {"addnew", ""},
    {"settings", "profile"},
    {"settings", "rights"},
    {"settings", "contracts"},
    {"settings", "seaded"},
    {"settings", "feedback"},
    {"Liis", "map"},
    {"Liis", "internet"},
    {"Liis", "iq"},
    {"Liis", "profile"},
    {"Liis", "rights"},
    {"Home", "internet"},
    {"Home", "tv"},
    {"Home", "profile"},
    {"Home", "rights"},
};

void PrintTo(const Place& place, std::ostream* stream) {
    *stream << place.card << "/" << place.tab;
}

struct Counts {
    std::size_t nodes;
    std::size_t textures;
    std::ptrdiff_t threads;

    bool operator==(const Counts&) const = default;
};

void PrintTo(const Counts& counts, std::ostream* stream) {
    *stream << counts.nodes << " nodes, " << counts.textures << " textures, " << counts.threads << " threads";
}

Counts counts() {
    const auto tasks = std::filesystem::directory_iterator("/proc/self/task");
    return {scene::Scene::instance().nodeCount(), scene::GlResources::instance().textureCount(),
            std::distance(begin(tasks), end(tasks))};
}

void visit(AppDriver& driver, const Place& place) {
    driver.openCard(place.card);
    if (!place.tab.empty())
        driver.openTab(place.tab);
    while (!driver.whereabouts().empty())
        driver.goBack();
}

// A screen that is closed leaves nothing behind: no node, no texture and no thread. The first visit may fill what is
// kept for later, such as a card's face or a font, so the count starts after it.
class ScreensReturn : public testing::TestWithParam<Place> {};

TEST_P(ScreensReturn, LeavesNothingBehindWhenItCloses) {
    AppDriver driver;
    driver.startSignedIn();
    const Place& place = GetParam();
    visit(driver, place);
    const Counts before = counts();
    for (int round = 0, rounds = longRun() ? 20 : 4; round < rounds; ++round)
        visit(driver, place);
    EXPECT_EQ(counts(), before);
    EXPECT_EQ(data::WorkerNode::busyWorkers(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ScreensReturn, testing::ValuesIn(kPlaces), [](const auto& info) {
    std::string name = std::string(info.param.card) + "_" + std::string(info.param.tab);
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '_'; });
    return name;
});

} // namespace
} // namespace vosa::test
