/*
 * Decides from an entry's level and the device's ownership which icon stands for the level, which
 * picture the button gets, and which level a tap leads to. The functions keep no state, and
 * OwnCountsAsWrite lets each page choose whether `own` is treated like write.
 */
#include "app/views/rights/level_rules.h"

namespace vosa::app {
namespace {

using data::Level;
using data::Maybe;

bool countsAsWrite(Maybe<Level> level, OwnCountsAsWrite own) {
    return level == Level::write || (level == Level::own && own == OwnCountsAsWrite::yes);
}

} // namespace

// Write is tested first, so it goes to control on every device. From control, my own device
// returns to write, while another goes on to read and then has no next level. An `own` level on
// another's device drops to read only if it does not count as write.
Maybe<Level> nextLevel(const data::PermissionEntry& entry, OwnCountsAsWrite own) {
    const Maybe<Level>& level = entry.permissionType;
    if (level == Level::write)
        return Level::control;
    if (entry.deviceOwned == true)
        return Level::write;
    if (level != Level::read && !countsAsWrite(level, own))
        return Level::read;
    return std::nullopt;
}

const char* levelIcon(Maybe<Level> level, OwnCountsAsWrite own) {
    if (countsAsWrite(level, own))
        return "icons/click.png";
    return level == Level::control ? "icons/view_yellow.png" : "icons/view_white.png";
}

const char* levelButtonPicture(const data::PermissionEntry& entry, OwnCountsAsWrite own) {
    if (!entry.deviceIdentifier) {
        // Here the level comes from `permission` and not from `permissionType`, which the writable
        // entries use.
        const Maybe<Level> level = levelOf(entry.permission);
        return countsAsWrite(level, own) || level == Level::control ? "icons/view_notAvailable.png"
                                                                    : "icons/finger_notAvailable.png";
    }
    if (countsAsWrite(entry.permissionType, own))
        return "icons/view_blue.png";
    return entry.deviceOwned == true ? "icons/finger_blue.png" : "icons/view_notAvailable.png";
}

} // namespace vosa::app
