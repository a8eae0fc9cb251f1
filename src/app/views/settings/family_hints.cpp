/*
 * Stacks a caption row and one GeofenceRow for each geofence of the context's person in a
 * PageList, then puts the header and a hint over it. The list is locked before the hint is made,
 * and the hint's callback unlocks it. The rows handle their own switches, so the page keeps
 * nothing for them.
 */
#include "app/views/settings/family_hints.h"

#include "app/hints.h"
#include "app/views/common/page_list.h"
#include "app/views/common/row_style.h"
#include "app/views/settings/geofence_row.h"
#include "data/data_manager.h"

namespace vosa::app {
namespace {

constexpr double kCaptionWidth = 400;

std::shared_ptr<scene::Node> makeCaptionRow() {
    auto row = make<scene::Node>("caption row", rows::size());
    rows::addBand(*row);
    rows::addShadow(*row);
    row->add(createText(translations().familyhints.notify,
                        {.width = kCaptionWidth, .fontsize = rows::kFontSize, .font = fonts().helvetica_regular},
                        {.middle = true}))
        ->setLeft(screenLeft() + rows::kMargin);
    return row;
}

} // namespace

FamilyHints::FamilyHints(const Context& context) : Screen("familyHints", context) {
    const auto list = add<PageList>();
    double filled = 0;
    // filled is the summed height so far, so each row starts where the last one ended. Child index
    // 0 is the bottom layer, which leaves an earlier row's shadow lying over the row after it.
    const auto append = [&](const std::shared_ptr<Node>& row) {
        list->addAt(0, row)->setTop(list->contentTop() + filled);
        filled += row->height();
    };
    append(makeCaptionRow());
    // Without a person the page holds the caption row alone.
    if (const auto& member = context.data.person) {
        for (const auto& fence : data::manager().geofences.getGeofences(*member))
            append(make<GeofenceRow>(member, fence));
    }
    list->setContentHeight(filled);

    add<HeaderBar>(translations().familyhints.title);
    analytics().sendAppView("main.user.suggestions");
    list->setLocked(true);
    add(makeHint(translations().hints.familyhints, 20, list->guarded([&list = *list] { list.setLocked(false); })));
}

} // namespace vosa::app
