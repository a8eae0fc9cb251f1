#include "app/app_driver.h"
#include "data/net/worker_node.h"
#include "endurance/endurance.h"
#include "support/sample_files.h"

#include <nlohmann/json.hpp>

#include <random>

namespace vosa::test {
namespace {

using nlohmann::json;

constexpr const char* kTexts[] = {"Piim", "leib 2", "Tere!", "Привет", "ÕÄÖÜ šž", "12:30",    "+372 5555 1234",
                                  "\n",   "\b\b",   " ",     "a",      "😀",       "<b>x</b>", "%s%n"};
constexpr const char* kViews[] = {"shopping", "messages", "notice", "remainder", "permission",
                                  "geofence", "user",     "home",   "nonsense"};
constexpr int kStatuses[] = {401, 403, 404, 500, 503};

// Does what a careless user does, in a careless place: taps, drags, types, goes back, puts the phone away and gets
// pushes, while the gateway is slow, drops connections and refuses. Every choice comes from one seed.
class Monkey {
public:
    Monkey(AppDriver& driver, unsigned seed) : driver_(driver), random_(seed) {}

    void act() {
        answerOpenViews();
        std::vector<double> weights;
        std::ranges::transform(kActs, std::back_inserter(weights), &Act::weight);
        (this->*kActs[std::discrete_distribution<std::size_t>(weights.begin(), weights.end())(random_)].act)();
    }

    // Lets the gateway be itself again, and the app catch up.
    void calmDown() {
        driver_.traffic().releaseAll();
        driver_.pass(30s);
    }

private:
    // What the monkey may do, and how often, against the others.
    struct Act {
        double weight;
        void (Monkey::*act)();
    };
    static const std::vector<Act> kActs;

    void tap() { driver_.tap(anywhere()); }
    void drag() { driver_.drag(anywhere(), anywhere(), between(60, 300) * 1ms); }
    void fling() { driver_.fling(anywhere(), anywhere()); }
    void pinch() { driver_.pinch(anywhere(), between(40, 300), between(40, 300)); }
    void type() { driver_.type(kTexts[between(0, std::size(kTexts) - 1)]); }
    void back() { driver_.back(); }
    void wait() { driver_.pass(between(0, 1200) * 1ms); }
    void restart() { driver_.restart(); }

    int between(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }

    std::size_t pick(std::initializer_list<double> weights) {
        return std::discrete_distribution<std::size_t>(weights)(random_);
    }

    Point anywhere() { return {between(0, 480) * 1.0, between(0, 854) * 1.0}; }

    void sleep() {
        driver_.pause();
        driver_.pass(between(0, 600) * 1ms);
        driver_.resume();
    }

    void push() {
        const json view{{"type", kViews[between(0, std::size(kViews) - 1)]}, {"objectId", between(0, 3)}};
        const json payload{{"alert", "Something happened"},
                           {"details", {{"view", view}, {"language", "en"}}},
                           {"push_hash", fmt::format("{:08x}", random_())}};
        driver_.host.push.arrive(between(0, 9) == 0 ? "{not json" : payload.dump());
    }

    // One of: a few slow replies, dropped connections, refusals, or the gateway well again.
    void spoilNetwork() {
        gateway::Traffic& traffic = driver_.traffic();
        const int times = between(1, 4);
        switch (pick({3, 2, 3, 4})) {
        case 0: traffic.inject({}, {.delay = between(1, 40) * 1ms, .times = times}); break;
        case 1: traffic.inject({}, {.drop = true, .times = times}); break;
        case 2: driver_.refuse({}, kStatuses[between(0, std::size(kStatuses) - 1)], times); break;
        case 3: traffic.releaseAll(); break;
        }
    }

    // The host's own views cover the app until they are answered. The monkey answers them at once, one way or the
    // other.
    void answerOpenViews() {
        TestHost& host = driver_.host;
        for (FakeAuthenticator* authenticator : host.authenticators.all()) {
            if (authenticator->open)
                between(0, 3) ? (void)driver_.signOn("mari") : authenticator->cancel();
        }
        for (FakePhotos* photos : host.photos.all()) {
            if (photos->open)
                between(0, 1) ? photos->pick(plainPicture({640, 480}, {20, 120, 200})) : photos->cancel();
        }
        for (FakeContacts* contacts : host.contacts.all()) {
            if (contacts->open)
                contacts->cancel();
        }
    }

    AppDriver& driver_;
    std::mt19937 random_;
};

const std::vector<Monkey::Act> Monkey::kActs = {
    {30, &Monkey::tap}, {12, &Monkey::drag},        {4, &Monkey::fling},     {2, &Monkey::pinch},
    {8, &Monkey::type}, {8, &Monkey::back},         {2, &Monkey::sleep},     {4, &Monkey::push},
    {8, &Monkey::wait}, {6, &Monkey::spoilNetwork}, {0.1, &Monkey::restart},
};

unsigned seed() {
    const char* given = std::getenv("VOSA_MONKEY_SEED");
    return given ? static_cast<unsigned>(std::stoul(given)) : 20261228;
}

int eventCount() {
    const char* given = std::getenv("VOSA_MONKEY_EVENTS");
    return given ? std::stoi(given) : longRun() ? 50'000 : 600;
}

// VOSA_MONKEY_SEED chooses the seed, which a failure names, and VOSA_MONKEY_EVENTS the number of events. A run of
// 200,000 events is best made as several shorter ones with different seeds, side by side.
TEST(Monkey, NothingThatAUserOrTheGatewayDoesBreaksTheApp) {
    AppDriver driver;
    const unsigned chosen = seed();
    const int events = eventCount();
    SCOPED_TRACE(fmt::format("seed {}", chosen));

    driver.startSignedIn();
    Monkey monkey(driver, chosen);
    for (int event = 0; event < events; ++event)
        monkey.act();
    monkey.calmDown();
    EXPECT_EQ(data::WorkerNode::busyWorkers(), 0);
}

} // namespace
} // namespace vosa::test
