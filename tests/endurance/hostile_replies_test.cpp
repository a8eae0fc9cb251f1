#include "app/app_driver.h"
#include "app/main_screen/zoom_pager.h"

#include <nlohmann/json.hpp>

namespace vosa::test {
namespace {

using nlohmann::json;

// What an endpoint answers, call after call: each spoilt form once, and then the truth, over and over.
enum class Spoil { nothing, truncated, wrongTypes, nulls, none };
constexpr int kForms = 5;

// Every value of the document, down to its leaves, of another kind than it was.
json mistyped(const json& value) {
    switch (value.type()) {
    case json::value_t::object:
    case json::value_t::array: {
        json spoilt = value;
        for (auto& member : spoilt)
            member = mistyped(member);
        return spoilt;
    }
    case json::value_t::string: return 404;
    case json::value_t::boolean: return "true";
    case json::value_t::null: return json::object();
    default: return json::array({value});
    }
}

json nulled(const json& value) {
    if (!value.is_structured())
        return nullptr;
    json spoilt = value;
    for (auto& member : spoilt)
        member = nulled(member);
    return spoilt;
}

gateway::Reply spoilt(Spoil spoil, gateway::Reply reply) {
    const json document = json::parse(reply.body, nullptr, false);
    switch (spoil) {
    case Spoil::nothing: reply.body.clear(); break;
    case Spoil::truncated: reply.body.resize(reply.body.size() / 2); break;
    case Spoil::wrongTypes:
        if (!document.is_discarded())
            reply.body = mistyped(document).dump();
        break;
    case Spoil::nulls:
        if (!document.is_discarded())
            reply.body = nulled(document).dump();
        break;
    case Spoil::none: break;
    }
    return reply;
}

struct Place {
    std::string_view card;
    std::string_view tab;
};

constexpr Place kWalk[] = {
    {"doings", "shopping"}, {"doings", "reminder"}, {"doings", "messages"}, {"map", ""},
    {"internet", ""},       {"addnew", ""},         {"settings", "rights"}, {"settings", "contracts"},
    {"Liis", "internet"},   {"Liis", "rights"},     {"Liis", "map"},        {"Home", "internet"},
    {"Home", "tv"},         {"Home", "rights"},
};

// Opens a card, or a tab of the open card, if the screen has it. Spoilt replies may have taken the app elsewhere.
enum class Pager : std::size_t { cards, tabs };

bool tryOpen(AppDriver& driver, Pager level, std::string_view typeOrName) {
    const auto pagers = driver.all<app::ZoomPager>();
    const auto index = static_cast<std::size_t>(level);
    if (pagers.size() <= index)
        return false;
    app::ZoomPager& pager = *pagers[index];
    const auto page = data::findFirst(pager.pages(), [&](const app::Page& page) {
        const app::CardRecord& record = page.record;
        return level == Pager::cards ? record.cat_type == typeOrName || record.name == typeOrName
                                     : record.icon == typeOrName;
    });
    if (!page)
        return false;
    pager.jumpTo(*page);
    driver.pass(2s);
    driver.tap(Point{scene::screenWidth() / 2 + page->absolutex(), scene::screenHeight() * 0.8});
    driver.pass(2s);
    return pager.openPage() == page.get();
}

// The ids of a store's items.
std::set<std::string> idsIn(const TempFolder& documents, const std::string& store) {
    std::set<std::string> ids;
    const json document = json::parse(documents.read(store), nullptr, false);
    for (const json& item : document.value("items", json::array()))
        ids.insert(item.value("id", json()).dump());
    return ids;
}

class HostileReplies : public testing::Test {
protected:
    // Walks the app while every endpoint answers in turn with each spoilt form.
    void walkWhileSpoilt() {
        driver.traffic().inject({}, {.spoil = [this](const gateway::Request& request, gateway::Reply reply) {
                                    const std::lock_guard lock(mutex_);
                                    const int call = calls_[request.method + " " + request.path]++;
                                    return spoilt(static_cast<Spoil>(call % kForms), std::move(reply));
                                }});
        driver.launch();
        for (const Place& place : kWalk) {
            if (tryOpen(driver, Pager::cards, place.card) && !place.tab.empty())
                tryOpen(driver, Pager::tabs, place.tab);
            driver.pass(12s);
            for (int i = 0; i < 3 && !driver.whereabouts().empty(); ++i)
                driver.goBack();
        }
        driver.pass(30s);
        driver.stop();
        driver.traffic().releaseAll();
    }

    std::size_t endpointsCalled() {
        const std::lock_guard lock(mutex_);
        return std::ranges::count_if(calls_, [](const auto& called) { return called.second >= kForms - 1; });
    }

private:
    // Before the driver, since the stand-in's threads may still spoil a reply while it stops.
    std::mutex mutex_;
    std::map<std::string, int> calls_;

protected:
    AppDriver driver;
};

TEST_F(HostileReplies, NoReplyCanBreakTheAppOrCostAStore) {
    driver.startSignedIn();
    const std::size_t cards = driver.all<app::ZoomPager>().front()->pages().size();
    driver.stop();
    const auto people = idsIn(driver.host.documents, "users.json");
    const auto homes = idsIn(driver.host.documents, "homes.json");
    ASSERT_FALSE(people.empty());

    walkWhileSpoilt();
    EXPECT_GT(endpointsCalled(), 10u);
    for (const auto& entry : std::filesystem::directory_iterator(driver.host.documents.path()))
        EXPECT_NE(entry.path().extension(), ".damaged") << entry.path();
    EXPECT_EQ(idsIn(driver.host.documents, "users.json"), people);
    EXPECT_EQ(idsIn(driver.host.documents, "homes.json"), homes);

    // The account was never taken for another, which would have emptied the stores for a while.
    EXPECT_EQ(json::parse(driver.host.documents.read("settings.json")).value("tutorialDone", false), true);

    // And the app is whole again once the gateway is.
    driver.launch();
    ASSERT_TRUE(driver.passUntil([&] { return driver.all<app::ZoomPager>().size() == 1; }));
    EXPECT_EQ(driver.all<app::ZoomPager>().front()->pages().size(), cards);
}

} // namespace
} // namespace vosa::test
