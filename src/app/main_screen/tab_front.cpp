/*
 * Draws the closed tab's content shortly after construction, and again whenever the geofence
 * history signals a change. Each drawing ends with contentloaded, on which the owning tab
 * refreshes its picture.
 */
#include "app/main_screen/tab_front.h"

#include "app/main_screen/geo_history.h"
#include "app/main_screen/page.h"
#include "data/data_manager.h"

namespace vosa::app {
namespace {

// So that the frame which builds a whole row of tabs renders no text.
constexpr Duration kBuildDelay = 40ms;

} // namespace

TabFront::TabFront(CardRecord record) : Focusable("articlepage_front"), record_(std::move(record)) {
    anim.after(kBuildDelay, [this] {
        reDrawText();
        if (record_.icon == "map" && record_.data.person)
            historyListener_ = data::manager().geofences.geofenceHistory.connect([this] { reDrawText(); });
    });
}

void TabFront::reDrawText() {
    // Each drawing starts from nothing, or a second title would lie over the first.
    detachChildren();
    const auto title = add(makeTitle(record_.name));

    const bool isMap = record_.icon == "map" && record_.data.person;
    const auto person = isMap ? data::manager().people.getUser(*record_.data.person) : nullptr;
    // A map whose person is unknown or has no crossings falls back to its icon.
    if (person && !data::orEmpty(person->geohistory).empty())
        add<GeoHistory>("geohistory", *person, title->bottom());
    else if (!record_.icon.empty())
        add(makeIcon(record_.icon));
    contentloaded();
}

void TabFront::unload() {
    // Otherwise a front unloaded within the build delay would still draw and connect.
    anim.stop();
    historyListener_.disconnect();
    Focusable::unload();
}

} // namespace vosa::app
