#pragma once

#include "app/views/map/editor_buttons.h"
#include "app/views/map/map_header.h"
#include "app/views/map/pins.h"

namespace vosa::app {

// Creates, changes and deletes a geofence in three steps, over a snapshot of the map: whom it applies to, its icon and
// its name.
class GeofenceEditor final : public scene::Node {
public:
    GeofenceEditor(NativeMap& map, Pins& pins, MapHeader& header);

    void createAt(host::LatLng position);

    // A member's marker starts nothing.
    void editMarker(const std::string& markerId);

    void mapTapped();

    // From the gesture on, also while the snapshot is still on its way.
    bool isEditing() const { return pin_ != nullptr; }

    Callback<void(std::string_view label)> report; // for the usage statistics

private:
    using Action = NameSection::Action;

    enum class Step { none, members, icon, name };

    void begin(Ref<GeofencePin> pin);
    void openOverSnapshot(Duration delay);
    void showEditting();
    void nextStep();
    void goTo(Step step);
    void changeIcon(std::string_view type);
    void nameTyped();
    void cancelEdit();
    void removeEdit();
    bool takesClicks() const;

    // Each of these ends the edit.
    void submit(Action action);
    void leave(Action action);
    void save();
    void remove();
    void finish();

    void sendNew();
    void sendChanges();

    NativeMap& map_;
    Pins& pins_;
    MapHeader& header_;
    std::shared_ptr<EditorButtons> buttons_;

    Ref<GeofencePin> pin_;
    Step edittingStep_ = Step::none;
    bool edittingMarker_ = false; // the pin was tapped, and not just made
    std::vector<Id> beforeEditting_;
};

} // namespace vosa::app
