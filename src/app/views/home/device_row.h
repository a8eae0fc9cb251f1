#pragma once

#include "app/views/common/access_switch.h"
#include "app/views/common/rename_field.h"
#include "data/records/home.h"

namespace vosa::app {

class SlidingRow;

// One of a member's Wi-Fi devices, with its switch. A tap renames it, and a slide to the left offers to remove it.
class DeviceRow final : public scene::Node {
public:
    // From the screen's right edge to the switches of a member's internet.
    static constexpr double kSwitchInset = 30;

    DeviceRow(Ref<data::Station> record, Ref<data::Home> itsHome);

    RenameField& name() { return name_; }
    AccessSwitch& access() { return *switch_; }

    const Ref<data::Station> station;
    const Ref<data::Home> home; // null if it is not known

    Callback<void()> tapped, removeTapped;

private:
    std::shared_ptr<SlidingRow> addFace();
    void addRemoveBox();

    const std::shared_ptr<SlidingRow> face_;
    RenameField name_;
    const std::shared_ptr<AccessSwitch> switch_;
};

} // namespace vosa::app
