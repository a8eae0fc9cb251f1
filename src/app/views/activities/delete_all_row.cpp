/*
 * Lays out a full-width row with a shadow, a label on the left and a remove icon on the right. It
 * sets no click handlers and never shows itself, so both are left to the owner.
 */
#include "app/views/activities/delete_all_row.h"

#include "app/views/activities/parts.h"
#include "app/views/common/add_bar.h"
#include "scene/rectangle.h"

namespace vosa::app::activities {
namespace {

constexpr double kHeight = 90;
constexpr Color kColor = rgb(0x3B2D41);
constexpr double kTextSize = 22;
constexpr double kIconScale = 0.5;

} // namespace

DeleteAllRow::DeleteAllRow()
    : Focusable("delete all", {screenWidth(), kHeight}), icon(make<widgets::Button>("paw/removebtn.png")) {
    visible = false;
    // The row's lower edge meets the upper edge of an add bar standing at the screen's bottom.
    setBottom(screenBottom() - AddBar::kHeight);
    add<scene::Rectangle>(Size(size), kColor);
    addShadow(*this);
    add<scene::Label>(translations().shopping.deleteall, kTextSize, fonts().helvetica_light, kWhite)
        ->setLeft(screenLeft() + kEdgeMargin);
    icon->setScale(kIconScale);
    icon->setRight(screenRight() - kEdgeMargin);
    add(icon);
}

} // namespace vosa::app::activities
