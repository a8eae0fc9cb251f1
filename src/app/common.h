#pragma once

#include "app/locale.h"
#include "base/utf8.h"
#include "data/records/record.h"
#include "host/analytics.h"
#include "scene/node.h"
#include "widgets/fonts.h"
#include "widgets/text.h"

namespace vosa::app {

// The words that nearly every line of a screen uses.
using data::Id, data::List, data::Maybe, data::Ref;
using host::analytics;
using scene::inOutQuad, scene::make, scene::to;
using scene::screenBottom, scene::screenLeft, scene::screenRight, scene::screenTop;
using scene::screenHeight, scene::screenSize, scene::screenWidth;
using widgets::createCenterText, widgets::createText, widgets::escapeRichText, widgets::fonts, widgets::Sharpen;

inline constexpr Color kPlum = rgb(0x312232);
inline constexpr Color kGreen = rgb(0x00CC66);
inline constexpr Color kOrange = rgb(0xFF6319);
inline constexpr Color kWarmGrey = rgb(0xC7C2BA);

// A plain text as a rich one in capitals, for a heading.
inline std::string shout(std::string_view text) {
    return escapeRichText(utf8::uppercase(text));
}

} // namespace vosa::app
