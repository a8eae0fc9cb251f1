#pragma once

#include "data/data_manager.h"
#include "data/files/savecert.h"
#include "scene/frame_driver.h"
#include "scene/scene.h"
#include "support/online_driver.h"

namespace vosa::data {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::UnorderedElementsAre;

// Keeps the cards that the main screen would have, and where it was told to go.
struct FakeMainScreen final : MainScreen, Lifetime {
    void newPeople(const List<Person>& people) override { cards.insert(cards.end(), people.begin(), people.end()); }
    void newHomes(const List<Home>& homes) override { homeCards.insert(homeCards.end(), homes.begin(), homes.end()); }
    void openViewListener(const std::string& master, const std::string& sub) override {
        opened.push_back(master + "/" + sub);
    }

    void deleteCardOf(const Maybe<Id>& id) override {
        std::erase(cards, findItem(cards, id));
        std::erase(homeCards, findItem(homeCards, id));
    }
    bool magazineExistsObject(const Maybe<Id>& id) const override {
        return findItem(cards, id) || findItem(homeCards, id);
    }

    List<Person> cards;
    List<Home> homeCards;
    std::vector<std::string> opened;
};

// The data manager alone in a scene, with a stand-in gateway. It does not run until `start` or `startAs`.
class DataTest : public testing::Test {
protected:
    explicit DataTest(const test::HostOptions& options = {}, gateway::Options gatewayOptions = {})
        : driver(options, std::move(gatewayOptions)) {}

    void start();

    // Signed on, with the family synced and the requests for that forgotten.
    void startAs(const std::string& account);

    // Does what the sign-on page does when a token arrives.
    void signOnAgain(const std::string& account);

    Ref<Person> me() { return manager().people.getMe(); }
    Ref<Person> member(const std::string& name) { return manager().people.getUser(Id("phone-" + name)); }
    Ref<Home> home() { return manager().homes.getHome(Id("router-home-0001")); }
    Json stored(const std::string& file) { return Json::parse(driver.host.documents.read(file)); }

    // "PUT /api/devices/phone-jaan" for each request since the last call.
    std::vector<std::string> sent();

    // What the completions and the signals have told since the last call.
    std::vector<std::string> told();
    Done noting(std::string word) {
        return [this, word = std::move(word)] { trace.push_back(word); };
    }

    std::vector<std::string> trace;
    const Done done = noting("done");
    const Failed failed = [this](Failure why) {
        trace.emplace_back(why == Failure::refusal ? "refusal" : "transport");
    };
    FakeMainScreen screen;
    test::OnlineDriver driver;

private:
    std::vector<Connection> connections_;
};

// Mari's phone, with her whole family.
class FamilyTest : public DataTest {
protected:
    FamilyTest() { startAs("mari"); }
};

// Its method and its address as it was sent, without the service path.
std::string lineOf(const gateway::Request& request);

template <class Records>
std::vector<std::string> idsOf(const Records& records) {
    std::vector<std::string> ids;
    ids.reserve(records.size());
    for (const auto& record : records)
        ids.push_back(record->id.value_or(Id()).text());
    return ids;
}

template <class T>
Ref<T> parsed(std::string_view text) {
    return fromJson<T>(Json::parse(text));
}

inline void PrintTo(const Id& id, std::ostream* stream) {
    *stream << id.text();
}

} // namespace vosa::data
