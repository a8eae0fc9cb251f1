/*
 * Checks the rules behind the home views without starting the app: amounts, shared data plans,
 * icons, box names and the programme that is on. Each test hands literal values or JSON records to
 * a rule and compares what comes back. Plans go through chartOf, which builds a person from the
 * usage, has the plan made from it and flattens each entry to one line, so that a whole chart is
 * compared at once, order included.
 */
#include "app/views/home/level_strip.h"
#include "app/views/home/tv_rules.h"
#include "app/views/home/usage_plan.h"
#include "base/strings.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace vosa::app {
namespace {

using testing::ElementsAre;

// Amounts are in kilobytes, so 1024 of them make a megabyte.
constexpr double kMb = 1024;
constexpr double kGb = 1024 * kMb;

// Each entry as "name|label on the band|share|band's height".
std::vector<std::string> chartOf(nlohmann::json usage) {
    usage.update({{"extraBalance", 0}, {"bonusBalance", 0}});
    const auto person = data::fromJson<data::Person>({{"name", "Mari"}, {"dataUsage", usage}});
    // Liis is the one member this finds. Another id gives null, and that card's usage ends up
    // under "others".
    const auto findMember = [](const Id& id) {
        return id == Id("liis") ? data::fromJson<data::Person>({{"name", "Liis"}}) : nullptr;
    };
    const UsagePlan plan = usagePlanOf(*person, {.not_used = "left", .other = "others"}, findMember);
    std::vector<std::string> lines;
    // A band height of -1 in a line means that the entry has none.
    for (const auto& entry : plan.entries)
        lines.push_back(fmt::format("{}|{}|{}|{}", entry.label, bandLabel(entry), numberText(plan.share(entry)),
                                    numberText(plan.bandHeight(entry).value_or(-1))));
    return lines;
}

TEST(HomeRules, AnAmountTakesTheNextUnitOnlyAboveItsSize) {
    // 1.25 MB rounds to one decimal, and TB is the last unit: 2 * 2^40 KB stays 2048 TB.
    const std::pair<Maybe<double>, const char*> cases[] = {
        {std::nullopt, "0 KB"}, {1024, "1024 KB"}, {1025, "1 MB"},           {1.25 * kMb, "1.3 MB"},
        {kGb, "1024 MB"},       {kGb + 1, "1 GB"}, {1024 * kGb + 1, "1 TB"}, {kGb * kGb * 2, "2048 TB"}};
    for (const auto& [amount, text] : cases)
        EXPECT_EQ(convertBytes(amount), text);
}

TEST(HomeRules, TheRemainderComesFirstAndAnOverusedPlanHasNone) {
    EXPECT_THAT(chartOf({{"totalAmount", 10 * kGb}, {"usedAmount", 4 * kGb}}),
                ElementsAre("left|6 GB|60|126.6", "Mari|4 GB|40|84.4"));
    // 3 of 2 GB is a share of 150, and the band, about 211 high at 100, grows past that with it.
    // Without a total there is nothing to take a share of, hence 0 and no height below.
    EXPECT_THAT(chartOf({{"totalAmount", 2 * kGb}, {"usedAmount", 3 * kGb}}), ElementsAre("Mari|3 GB|150|316.6"));
    EXPECT_THAT(chartOf({{"usedAmount", 3 * kGb}}), ElementsAre("Mari|3 GB|0|-1"));
}

TEST(HomeRules, ASharedPlanCountsEachCardOnceAndKeepsUnitsThatDiffer) {
    const nlohmann::json group = {
        {{"deviceId", "liis"}, {"name", "SIM 2"}, {"usedAmount", 512 * kMb}, {"usageAmount", 2 * kGb}},
        {{"usedAmount", 1.5 * kGb}, {"usageAmount", kGb}},
        {{"name", "Tablet"}, {"usedAmount", 2 * kGb}, {"usageAmount", 3 * kGb}},
        {{"deviceId", "unknown"}, {"usedAmount", 0.5 * kGb}},
        {{"name", "Car"}, {"usedAmount", 1.5 * kGb}, {"usageAmount", 10 * kGb}}};
    // Used are 2 + 0.5 + 1.5 + 2 + 0.5 + 1.5 = 8 of 10 GB, which leaves 2. The nameless card and
    // the one with an unknown id make 1.5 + 0.5 = 2 for the others. A card's own limit is shown
    // unless it equals the plan's 10 GB, as for Car.
    EXPECT_THAT(chartOf({{"usageType", "MULTISIM"},
                         {"totalAmount", 10 * kGb},
                         {"usageAmount", 10 * kGb},
                         {"usedAmount", 2 * kGb},
                         {"multisimgroup", group}}),
                ElementsAre("left|2 GB|20|42.2", "Mari|2 GB|20|42.2", "Liis|512 MB/2 GB|5|10.6", "others|2 GB|20|42.2",
                            "Tablet|2/3 GB|20|42.2", "Car|1.5 GB|15|31.6"));
}

TEST(HomeRules, ABoundBelongsToTheLowerIcon) {
    EXPECT_STREQ(volumeIcon(0), "icons/sound_off.png");
    EXPECT_STREQ(volumeIcon(25), "icons/sound_ultraLow.png");
    EXPECT_STREQ(volumeIcon(26), "icons/sound_low.png");
    EXPECT_STREQ(batteryIcon(95), "icons/battery_high.png");
    EXPECT_STREQ(batteryIcon(96), "icons/battery_full.png");
}

TEST(HomeRules, ABoxWithoutANameGoesByItsNumber) {
    const std::pair<Maybe<std::string>, const char*> cases[] = {{std::nullopt, "TV2"}, {"", "TV2"},  {" ", "TV2"},
                                                                {"  ", "  "},          {"lg", "LG"}, {"Lg", "Lg"}};
    for (const auto& [name, shown] : cases) {
        data::SetTopBox box;
        box.name = name;
        EXPECT_EQ(displayName(box, 2), shown);
    }
}

TEST(HomeRules, TheProgrammeIsTheFirstThatHasNotEnded) {
    const auto show = [](const char* name, int start, int end) {
        return nlohmann::json{{"showName", name}, {"showStartTime", start}, {"showEndTime", end}};
    };
    const auto channel =
        data::fromJson<data::Channel>({{"tvShows", {show("a", 0, 100), show("b", 100, 300), show("c", 500, 500)}}});
    // An end is exclusive: at 100 "a" is over and "b" begins. 150 is 50 into the 200 of "b", so
    // 0.25. 400 falls in a gap and takes the next show, not yet begun. At 500 all have ended, so
    // the first show is taken, with its progress capped at 1.
    const std::tuple<int, const char*, double> cases[] = {
        {100, "b", 0}, {150, "b", 0.25}, {400, "c", 0}, {500, "a", 1}};
    for (const auto& [now, name, progress] : cases) {
        const auto on = programmeOn(*channel, fromEpochMs(now));
        EXPECT_EQ(on->showName, name);
        EXPECT_EQ(progressOf(*on, fromEpochMs(now)), progress);
    }
}

} // namespace
} // namespace vosa::app
