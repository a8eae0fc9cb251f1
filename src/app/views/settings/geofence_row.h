#pragma once

#include "app/common.h"
#include "data/records/person.h"
#include "widgets/containers/lazy_content.h"

namespace vosa::app {

// A geofence's name, and one switch for both of its transitions. The switch never goes back by itself: the stored
// setting shows again when the row is next built.
class GeofenceRow final : public scene::Node, public widgets::LazyContent {
public:
    GeofenceRow(Ref<data::Person> member, Ref<data::Geofence> fence);

    void load_content() override;
    void unload_content() override;

private:
    void setNotify(bool notify) const;

    Ref<data::Person> member_;
    Ref<data::Geofence> fence_;
};

} // namespace vosa::app
