#pragma once

#include "data/records/person.h"
#include "host/bitmap.h"

// The bitmaps that are handed to the host's map, at the size for this screen. Each throws if one of the app's own
// pictures is missing.
namespace vosa::app {

enum class Warning { none, shown };

// A pin in the member's colour, round their photo or their initials.
host::Bitmap drawUserMarker(const data::Person& member, Warning warning);

// The pin of the geofence's type, with its name below.
host::Bitmap drawGeofenceIcon(const data::Geofence& fence);

// The pin of a geofence that has no type yet.
host::Bitmap drawEmptyMarker();

// A plain text with a shadow, centred, which can be read over any map.
Result<host::Bitmap> drawMapText(std::string_view text, double width, double fontsize, Color color);

} // namespace vosa::app
