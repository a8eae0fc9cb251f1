#pragma once

#include "data/records/person.h"
#include "host/bitmap.h"

// The bitmaps that are handed to the host's map, at the size for this screen. Each throws if one of the app's own
// pictures is missing.
namespace vosa::app {

enum class Warning { none, shown };

// A pin's picture at the resolution of the app's picture. In a window of a few pixels that is a pixel or so, and `size`
// gives the size in layout units that it stands for; otherwise `size` is empty.
struct PinPicture {
    host::Bitmap icon;
    Size size;
};

// A pin in the member's colour, round their photo or their initials.
PinPicture drawUserMarker(const data::Person& member, Warning warning);

// The pin of the geofence's type, with its name below.
PinPicture drawGeofenceIcon(const data::Geofence& fence);

// The pin of a geofence that has no type yet.
PinPicture drawEmptyMarker();

// A plain text with a shadow, centred, which can be read over any map.
Result<host::Bitmap> drawMapText(std::string_view text, double width, double fontsize, Color color);

} // namespace vosa::app
