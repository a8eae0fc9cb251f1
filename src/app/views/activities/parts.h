#pragma once

#include "app/common.h"
#include "app/views/common/row_style.h"
#include "data/records/person.h"
#include "scene/label.h"

// The small pieces that the rows of the family's lists are put together from.
namespace vosa::app::activities {

inline constexpr Color kCaptionColor = rgb(0xB4B4B4);
inline constexpr double kEdgeMargin = 35;
inline constexpr double kFaceWidth = 62;
inline constexpr double kFaceMargin = 15;

// The band behind a row, and the one behind the actions that a row slides aside to show, in a colour that stands
// out from the rows.
inline constexpr rows::Band kRowBand{.alpha = 0.9, .withinScreen = true};
inline constexpr rows::Band kActionBand{.alpha = 0.9, .color = rgb(0x483D54), .withinScreen = true};

// Each adds to a row, by the height that the row has, and gives what it has added.
using rows::addBand;
using rows::addShadow;
std::shared_ptr<scene::Node> addSwipeHint(scene::Node& row);

// At the row's left end. For somebody unknown it is an empty node of the same size.
std::shared_ptr<scene::Node> addFace(scene::Node& row, const Maybe<Id>& member);

bool isKnownMember(const Maybe<Id>& member);

// Whether the gateway has named the record, which it has not yet done for one that was just made here.
inline bool isGatewayId(const Maybe<Id>& id) {
    return id && !id->isNumber();
}

} // namespace vosa::app::activities
