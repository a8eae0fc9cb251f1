#pragma once

#include "data/records/permission.h"

// What a level looks like in the list of holders, and what its button turns it into.
namespace vosa::app {

enum class OwnCountsAsWrite { no, yes };

// On a device of my own contract the button goes between control and write. On any other it only lowers.
data::Maybe<data::Level> nextLevel(const data::PermissionEntry& entry, OwnCountsAsWrite own);

const char* levelIcon(data::Maybe<data::Level> level, OwnCountsAsWrite own);

// For an entry with no `deviceIdentifier`, which cannot be changed, it is a greyed picture.
const char* levelButtonPicture(const data::PermissionEntry& entry, OwnCountsAsWrite own);

// Whether a tap on a button counts. It does not while the button is dimmed, or its row or page is still fading in.
inline bool isFullyShown(double absolutealpha) {
    return absolutealpha >= 0.99;
}

} // namespace vosa::app
