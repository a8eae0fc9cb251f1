/*
 * Shows a geofence's name beside a switch that starts from the member's stored setting. The
 * constructor only keeps the two records, and the children come and go with load_content and
 * unload_content. A tap on the switch goes through setNotify to the geofence store, which gets one
 * update for each transition.
 */
#include "app/views/settings/geofence_row.h"

#include "app/views/common/row_style.h"
#include "data/data_manager.h"
#include "widgets/controls/toggle_button.h"

namespace vosa::app {
namespace {

constexpr double kNameWidth = 300;

// The member's last setting for entering speaks for both transitions.
bool notifies(const data::Geofence& fence, const data::Person& member) {
    // No matching setting means on, and so does a match without a value: an entry setting of false
    // followed by one with no value gives true.
    bool notify = true;
    for (const auto& setting : data::orEmpty(fence.settings)) {
        if (setting->covers(member.deviceId(), "entry"))
            notify = setting->notify.value_or(true);
    }
    return notify;
}

} // namespace

GeofenceRow::GeofenceRow(Ref<data::Person> member, Ref<data::Geofence> fence)
    : Node("geofence row", rows::size()), member_(std::move(member)), fence_(std::move(fence)) {}

void GeofenceRow::load_content() {
    loaded = true;
    rows::addBand(*this, {.alpha = rows::kInnerAlpha});
    rows::addShadow(*this);
    // The name is data, not markup, so it is escaped before createText reads it as rich text.
    add(createText(escapeRichText(fence_->name.value_or("")),
                   {.width = kNameWidth, .fontsize = rows::kFontSize, .font = fonts().helvetica_regular},
                   {.middle = true}))
        ->setLeft(screenLeft() + rows::kMargin);

    using widgets::ToggleButton;
    rows::addAtRight(*this, make<ToggleButton>(ToggleButton::Options{.status = notifies(*fence_, *member_)}))
        ->hasClicked = guarded([this](bool on) { setNotify(on); });
}

void GeofenceRow::unload_content() {
    loaded = false;
    detachChildren();
}

// The completion is not guarded: the store must be brought up to date even if the page has gone.
void GeofenceRow::setNotify(bool notify) const {
    data::Geofences& geofences = data::manager().geofences;
    geofences.updateGeofenceSettings(*member_, *fence_, "entry", notify);
    // Only this second update carries the completion, so one tap asks for the settings again once.
    // The completion captures the store and not the row.
    geofences.updateGeofenceSettings(*member_, *fence_, "exit", notify,
                                     [&geofences] { geofences.getGeofenceSettings(); });
}

} // namespace vosa::app
