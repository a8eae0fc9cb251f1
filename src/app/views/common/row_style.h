#pragma once

#include "app/common.h"
#include "data/records/person.h"

// How the rows of the rights and settings pages look. Each function adds to a row that is as wide as the screen.
namespace vosa::app::rows {

inline constexpr double kHeight = 90;
inline constexpr double kMargin = 35;
inline constexpr double kFontSize = 22;
inline constexpr double kMainAlpha = 0.8;  // of the band of a page's own row
inline constexpr double kInnerAlpha = 0.5; // of what unfolds under one
inline constexpr Color kBandColor = rgb(0x1F0F20);

inline Size size() {
    return {screenWidth(), kHeight};
}

struct Band {
    double alpha = kMainAlpha;
    Color color = kBandColor;
    // A row that slides sideways is wider than the screen, and its band may stop at the screen's edge.
    bool withinScreen = false;
};

// A translucent background, dark unless the band says otherwise, as wide as the row.
std::shared_ptr<scene::Node> addBand(scene::Node& row, const Band& band = {});

// The text, or as much of it as fits in `width` with an ellipsis after it. `tail` follows it, and is never cut.
std::string fitText(std::string_view text, const host::Font& font, double fontsize, double width,
                    std::string_view tail = {});

// Directly under the row.
std::shared_ptr<scene::Node> addShadow(scene::Node& row);

// A switch or an icon, at the right margin.
template <class T>
std::shared_ptr<T> addAtRight(scene::Node& row, std::shared_ptr<T> control) {
    control->setRight(screenRight() - kMargin);
    return row.add(std::move(control));
}

struct Caption {
    std::string first;
    Maybe<std::string> second;     // without it, the first is centred vertically
    Maybe<Ref<data::Person>> face; // an empty one, for null
    Maybe<Color> dot;              // before the first line
    bool hasControl = false;       // the lines keep clear of it
    host::Font font = fonts().helvetica_thin;
    double fontsize = kFontSize;
};

// From the left margin on. A line that is too long ends in an ellipsis.
void addCaption(scene::Node& row, const Caption& caption);

} // namespace vosa::app::rows
