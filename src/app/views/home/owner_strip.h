#pragma once

#include "app/common.h"
#include "data/records/home.h"
#include "data/records/person.h"
#include "widgets/containers/scrollable.h"

namespace vosa::app {

// The family's faces in a row, with that of a station's owner lit. A tap gives the station to a member, or takes it
// away.
class OwnerStrip final : public widgets::Scrollable {
public:
    OwnerStrip(Ref<data::Station> station, Ref<data::Home> home);

private:
    void choose(Node& face, const Ref<data::Person>& person);

    const Ref<data::Station> station_;
    const Ref<data::Home> home_;
};

} // namespace vosa::app
