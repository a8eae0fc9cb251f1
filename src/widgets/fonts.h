#pragma once

#include "base/instance.h"
#include "host/fonts.h"

namespace vosa::widgets {

// The app's typefaces. On a screen of at most 480 pixels across, heavier faces stand in for the two finest.
struct Fonts {
    host::Font helvetica_medium;
    host::Font helvetica_regular;
    host::Font helvetica_light;
    host::Font helvetica_thin;
    host::Font heading;
};

// Loads the fonts for the present layout, and keeps them for as long as the application keeps it. It throws when one
// is missing.
class FontLibrary : public Instance<FontLibrary> {
public:
    FontLibrary();

    const Fonts fonts;
};

inline const Fonts& fonts() {
    return FontLibrary::instance().fonts;
}

// For what may be shown before there is a library: `fontOr(&Fonts::helvetica_light, "Roboto-Light.ttf")`.
host::Font fontOr(host::Font Fonts::*font, const char* fallbackAsset);

// Whether the screen has more pixels than the layout has units.
bool isDenseScreen();

} // namespace vosa::widgets
