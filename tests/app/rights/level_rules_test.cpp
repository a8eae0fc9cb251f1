/*
 * Checks the rules that turn a permission level, the ownership of the device and the treatment of
 * "own" into the next level and two icon paths, with one table row per case.
 */
#include "app/views/rights/level_rules.h"

#include <gtest/gtest.h>

namespace vosa::app {

using data::Level;
using data::Maybe;

TEST(RightsRules, TheButtonRaisesALevelOnlyOnMyOwnContract) {
    // An empty next means that a press has nothing to change to. From control, an owned device
    // goes to write, while an unknown owner counts as not owned and goes to read. Own is treated
    // as write with yes, and like a missing level with no.
    const struct {
        Maybe<Level> level;
        Maybe<bool> owned;
        OwnCountsAsWrite own;
        Maybe<Level> next;
        std::string icon, button;
    } cases[] = {
        {Level::write, true, OwnCountsAsWrite::no, Level::control, "click", "view_blue"},
        {Level::write, false, OwnCountsAsWrite::yes, Level::control, "click", "view_blue"},
        {Level::control, true, OwnCountsAsWrite::no, Level::write, "view_yellow", "finger_blue"},
        {Level::control, {}, OwnCountsAsWrite::no, Level::read, "view_yellow", "view_notAvailable"},
        {Level::read, true, OwnCountsAsWrite::yes, Level::write, "view_white", "finger_blue"},
        {Level::read, false, OwnCountsAsWrite::yes, {}, "view_white", "view_notAvailable"},
        {Level::own, true, OwnCountsAsWrite::yes, Level::write, "click", "view_blue"},
        {Level::own, false, OwnCountsAsWrite::yes, {}, "click", "view_blue"},
        {Level::own, false, OwnCountsAsWrite::no, Level::read, "view_white", "view_notAvailable"},
        {{}, false, OwnCountsAsWrite::yes, Level::read, "view_white", "view_notAvailable"},
    };
    for (const auto& each : cases) {
        // The pointer difference is the row's index, which a failure message then shows.
        SCOPED_TRACE(&each - cases);
        data::PermissionEntry entry;
        entry.permissionType = each.level;
        entry.deviceOwned = each.owned;
        entry.deviceIdentifier = "37255500101";
        EXPECT_EQ(nextLevel(entry, each.own), each.next);
        EXPECT_EQ(levelIcon(each.level, each.own), "icons/" + each.icon + ".png");
        EXPECT_EQ(levelButtonPicture(entry, each.own), "icons/" + each.button + ".png");
    }
}

} // namespace vosa::app
