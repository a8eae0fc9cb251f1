#pragma once

#include "app/screen.h"
#include "app/views/home/usage_plan.h"

namespace vosa::app {

class AccessSwitch;
class DeviceRow;
class RowList;

// A member's internet: switches for all of it, for mobile data and for each of their Wi-Fi devices, then their phone's
// levels and their data plan. It shows the record as it was at the opening. A switch that is refused goes back.
class UserInternetView final : public Screen {
public:
    explicit UserInternetView(const Context& context);

private:
    std::shared_ptr<AccessSwitch> addSwitchRow(const std::string& label, bool allowed, std::size_t index);
    void addSwitches();
    void addDevices();
    void addDevice(const Ref<data::Station>& station, std::size_t index);
    void placeLevelsAndChart();
    bool maySwitch(const data::Station& station) const;

    void switchEverything(bool on);
    void switchMobileData(bool on);
    void switchDevice(DeviceRow& row, bool on);
    void showDevices();
    bool isNoDeviceBlocked() const;
    void followDevices();

    void startRenaming(DeviceRow& row);
    static void rename(DeviceRow& row, std::string name);
    void remove(const data::Station& station);

    Ref<data::Person> person_;
    const bool canSwitch_; // their mobile data, and with it all of their devices
    const std::shared_ptr<RowList> list_;
    std::shared_ptr<AccessSwitch> everything_; // null when there is nothing that it could switch
    std::shared_ptr<AccessSwitch> mobileData_;
    std::vector<std::shared_ptr<DeviceRow>> devices_;
    std::shared_ptr<Node> levels_;
    std::shared_ptr<Node> chart_;
};

} // namespace vosa::app
