/*
 * Lists the devices that are marked as mine, one header row each, which opens into the entries for
 * that device. The entries are taken once, in the constructor, and split by `deviceId`. Taps on a
 * holder's buttons come back from HolderPage through levelPressed() and revocationAnswered(),
 * which change the entry and then redraw and close the row.
 */
#include "app/views/rights/contract_view.h"

#include "app/hints.h"
#include "data/data_manager.h"

namespace vosa::app {
namespace {

constexpr std::string_view kView = "main.settings.contracts";
constexpr double kTextWidth = 400;
constexpr double kNoContractsDrop = 30;
constexpr Duration kRowCloseTime = 300ms;

// The first entry that shows each device to be mine.
List<data::PermissionEntry> ownDevices(const List<data::PermissionEntry>& entries) {
    // Several holders of one device give several entries with the same `deviceId`, so only the
    // first is kept: entries for devices 7, 7 and 9 give two rows. An unset `deviceOwned` does not
    // count as owned.
    List<data::PermissionEntry> devices;
    for (const auto& entry : entries) {
        const auto isListed = [&entry](const auto& device) { return device->deviceId == entry->deviceId; };
        if (entry->deviceOwned == true && entry->deviceType != "stb" && std::ranges::none_of(devices, isListed))
            devices.push_back(entry);
    }
    return devices;
}

// The icons are read from the entry, so its level must be changed before this is called.
void showChange(HolderRow& row) {
    row.glideClosed(kRowCloseTime);
    row.changeIcons();
}

} // namespace

ContractView::ContractView(const Context& context)
    : HolderPage(context, {.identifier = "contractView",
                           .title = translations().categories.contracts,
                           .own = OwnCountsAsWrite::no,
                           .leastScrollHeight = screenHeight()}) {
    const Entries entries = ownPermissions();
    const Entries devices = ownDevices(entries);
    for (const auto& device : devices) {
        // Starts from all the entries, not just the owned ones, so that each holder of the device
        // is listed.
        Entries holders = entries;
        std::erase_if(holders, [&device](const auto& entry) { return entry->deviceId != device->deviceId; });
        addDeviceRow(*device, std::move(holders));
    }
    if (devices.empty())
        addNoContractsText();
    add(makeHint(translations().hints.contractView));

    // The refresh is for my stored record. The rows keep the entries they were built with, which
    // is why changeLevel() also looks up the stored entry.
    postActivate = [] {
        analytics().sendAppView(kView);
        data::manager().permissions.getPermissionsTowardsMe();
    };
}

void ContractView::addDeviceRow(const data::PermissionEntry& device, Entries holders) {
    const auto row = addHeaderRow([holders = std::move(holders)] { return holders; });
    const std::string number = device.deviceIdentifier ? "+" + *device.deviceIdentifier : "";
    // If the device belongs to a known person, the row shows name, number and face. Otherwise a
    // mobile is titled with its number and another device with its group's name.
    if (const auto member = data::manager().people.getUser(device.deviceId))
        return rows::addCaption(*row, {.first = member->name.value_or(""), .second = number, .face = member});

    const std::string title = device.deviceType == "mobile" ? number : device.groupName.value_or("");
    row->add(createText(escapeRichText(title),
                        {.width = kTextWidth, .fontsize = rows::kFontSize, .font = fonts().helvetica_thin},
                        {.middle = true}))
        ->setLeft(screenLeft() + rows::kMargin);
}

void ContractView::addNoContractsText() {
    list_
        ->add(createText(translations().nocontracts,
                         {.width = kTextWidth, .fontsize = rows::kFontSize, .font = fonts().helvetica_light}))
        ->setTop(list_->contentTop() + kNoContractsDrop);
}

rows::Caption ContractView::captionOf(const data::PermissionEntry& entry) const {
    rows::Caption caption{.first = entry.permissionSubjectName.value_or("")};
    // An empty phone number is treated like a missing one, and the device's identifier takes its
    // place. A holder who is not among the known people gets only the name from the entry.
    if (const auto member = data::manager().people.getUser(entry.permissionUserId)) {
        const std::string phone = member->phone.value_or("");
        caption.second = phone.empty() ? entry.deviceIdentifier.value_or("") : phone;
        caption.face = member;
    }
    return caption;
}

void ContractView::levelPressed(HolderRow& row) {
    // On my own device the level goes from write to control and back to write. Where there is no
    // next level the row stays as it is, but the tap is still reported.
    if (const auto level = nextLevel(*row.entry, own_)) {
        changeLevel(*row.entry, *level);
        showChange(row);
    }
    // The rule gives every entry that has no level one.
    analytics().sendEvent("Clicks", kView,
                          fmt::format("Change permission to {}", levelName(*row.entry->permissionType)));
}

void ContractView::revocationAnswered(HolderRow& row, bool confirmed) {
    if (confirmed) {
        // Revoking lowers the level to read and keeps the row. The entry is changed before the
        // call returns, so the showChange() below already draws the new level; the one in the
        // callback draws again on confirmation, if the row still exists. After a cancel the row
        // just closes.
        changeLevel(*row.entry, data::Level::read, row.guarded([&row] { showChange(row); }));
        analytics().sendEvent("Clicks", kView, "Delete permission");
    }
    showChange(row);
}

} // namespace vosa::app
