/*
 * Shows one member's internet access and lets its switches, device names and device list be
 * changed. The constructor works from the top down: the switches come first, because the places of
 * the devices, levels and chart depend on whether everything_ exists. A device's state lives in
 * the station records; handlers write it there, and showDevices and followDevices bring the
 * switches into line. The screen does not wait for a reply before it shows a change, so each
 * request carries what is needed to take the change back.
 */
#include "app/views/home/user_internet_view.h"

#include "app/hints.h"
#include "app/views/common/header_bar.h"
#include "app/views/common/rights_gate.h"
#include "app/views/common/row_style.h"
#include "app/views/home/device_row.h"
#include "app/views/home/level_strip.h"
#include "app/views/home/row_list.h"
#include "app/views/home/row_parts.h"
#include "app/views/home/stations.h"
#include "app/views/home/usage_chart.h"
#include "data/data_manager.h"

namespace vosa::app {
namespace {

constexpr std::string_view kView = "main.user.internet";
constexpr double kListShortfall = 100; // of the screen's height
constexpr double kBottomMargin = 40;
constexpr double kLabelWidth = 340;
constexpr double kDisabledAlpha = 0.2;

Ref<data::Person> storedPerson(const Maybe<Id>& id) {
    const auto stored = data::manager().people.getUser(id);
    // An unknown id gives an empty person, so person_ is never null.
    return stored ? stored : std::make_shared<data::Person>();
}

bool canSwitchMobileData(const data::Person& person) {
    const auto& usage = person.dataUsage;
    return mayBlock(person.level()) && usage && usage->usageType != "NODATA" && usage->usageAmount;
}

Ref<data::Home> homeOf(const data::Station& station) {
    return data::manager().homes.getHome(station.homeid);
}

data::Access accessOf(bool on) {
    return on ? data::Access::allowed : data::Access::blocked;
}

} // namespace

// canSwitch_ is worked out from person_, so person_ must stay declared before it in the class.
UserInternetView::UserInternetView(const Context& context)
    : Screen("user_internet_view", context), person_(storedPerson(context.data.id())),
      canSwitch_(canSwitchMobileData(*person_)), list_(add<RowList>("internet", screenHeight() - kListShortfall)) {
    if (!isComplete(person_->dataUsage))
        data::manager().usage.getUserDataUsage(person_);
    add<HeaderBar>(translations().categories.internet);

    addSwitches();
    addDevices();
    // Both go in at 0, beneath the rows already there, and get their places only in
    // placeLevelsAndChart.
    levels_ = list_->addAt(0, make<LevelStrip>(person_->volumeLevel, person_->batteryLevel));
    const auto findMember = [](const Id& id) { return data::manager().people.getUser(id); };
    chart_ = list_->addAt(0, make<UsageChart>(usagePlanOf(*person_, translations().internet, findMember)));
    placeLevelsAndChart();

    if (!person_->device && person_->level() == data::Level::read)
        add<RightsGate>(context.about({.person = person_}), std::string(kView))->deactivate();
    else
        add(makeHint(translations().hints.user_internet));
    postActivate = [this] {
        analytics().sendAppView(kView);
        data::manager().usage.getUserDataUsage(person_);
    };
}

std::shared_ptr<AccessSwitch> UserInternetView::addSwitchRow(const std::string& label, bool allowed,
                                                             std::size_t index) {
    const auto row = list_->addRow(make<Node>("switch row", Size{screenWidth(), kRowHeight}), index);
    rows::addBand(*row);
    addShadow(*row);
    row->add(makeLine(label, {.width = kLabelWidth}))->setLeft(screenLeft() + kRowInset);
    const auto access = row->add<AccessSwitch>(allowed);
    access->setRight(screenRight() - DeviceRow::kSwitchInset);
    return access;
}

void UserInternetView::addSwitches() {
    const auto& texts = translations().internet;
    const auto stations = data::orEmpty(person_->wifidevices);
    // Without a usage record, the switch shows off.
    const bool mobileOn = person_->dataUsage && person_->dataUsage->blocked == false;
    if (canSwitch_ || std::ranges::any_of(stations, [this](const auto& station) { return maySwitch(*station); })) {
        // True for a member without devices, so that the switch for everything then depends on
        // mobile data alone.
        const bool devicesOn = std::ranges::all_of(stations, [](const auto& station) { return isAllowed(*station); });
        // Mobile data that cannot be switched is left out, or it could hold this switch at off for
        // good.
        everything_ = addSwitchRow(texts.header, devicesOn && (mobileOn || !canSwitch_), 0);
        everything_->hasClicked = guarded([this](bool on) { switchEverything(on); });
    }
    mobileData_ = addSwitchRow(texts.mobile_internet, mobileOn, everything_ ? 1 : 0);
    mobileData_->hasClicked = guarded([this](bool on) { switchMobileData(on); });
    if (!canSwitch_)
        mobileData_->disable(kDisabledAlpha);
}

bool UserInternetView::maySwitch(const data::Station& station) const {
    // A station whose home is unknown keeps a working switch here; switchDevice then sets it back.
    const auto home = homeOf(station);
    return canSwitch_ || !home || mayBlock(home->level());
}

void UserInternetView::addDevices() {
    // The count is taken before the new row joins, so with both switch rows present the first
    // device gets index 2.
    for (const auto& station : data::orEmpty(person_->wifidevices))
        addDevice(station, devices_.size() + (everything_ ? 2 : 1));
}

void UserInternetView::addDevice(const Ref<data::Station>& station, std::size_t index) {
    // The reference is to the row itself and not to its place in the vector, so the handlers below
    // stay valid when the vector grows.
    DeviceRow& row = *devices_.emplace_back(list_->addRow(make<DeviceRow>(station, homeOf(*station)), index));
    row.access().hasClicked = guarded([this, &row](bool on) { switchDevice(row, on); });
    if (!maySwitch(*station))
        row.access().disable(kDisabledAlpha);
    row.tapped = guarded([this, &row] { startRenaming(row); });
    row.name().ended = guarded([this, &row](std::string name) { rename(row, std::move(name)); });
    row.removeTapped = guarded([this, station] { remove(*station); });
}

// Called again after a removal, since all three values follow the number of rows.
void UserInternetView::placeLevelsAndChart() {
    // The resting place of the first free index is a row's centre; half a row higher is the lower
    // edge of the last row.
    levels_->setTop(list_->restingY(devices_.size() + (everything_ ? 2 : 1)) - kRowHeight / 2);
    chart_->setTop(levels_->bottom() + UsageChart::headroom());
    list_->setContentHeight(kRowHeight * static_cast<double>(devices_.size() + 2) + LevelStrip::kHeight +
                            2 * chart_->height() + kBottomMargin);
}

// The gateway does the rest by itself: nothing is sent for the single devices.
void UserInternetView::switchEverything(bool on) {
    // Each change below adds the step that reverses it. This runs only as the click handler of
    // everything_, which therefore exists.
    std::vector<Callback<void()>> undo{everything_->setterTo(!on)};
    if (mobileData_->isEnabled()) {
        // Reads the old status, so it must come before the switch is set.
        undo.push_back(mobileData_->setterTo(mobileData_->status()));
        mobileData_->set(on);
        // The exchange stores the new value and keeps the old one in a single step. The step
        // shares ownership of the record and so can still write to it when the reply comes.
        if (const auto usage = person_->dataUsage)
            undo.emplace_back([usage, before = std::exchange(usage->blocked, !on)] { usage->blocked = before; });
    }
    for (const auto& row : devices_) {
        if (!row->access().isEnabled())
            continue;
        // The old status is read as the step is made, so this must precede storeStatus. If one of
        // two devices was blocked before and switching all off is refused, the first becomes
        // allowed again and the other stays blocked.
        undo.emplace_back([station = row->station, home = row->home, before = isAllowed(*row->station)] {
            storeStatus(*station, home, before);
        });
        storeStatus(*row->station, row->home, on);
    }
    showDevices();
    // Stays last, because the steps run in order and this one shows the statuses that the earlier
    // ones restore.
    undo.emplace_back(guarded([this] { showDevices(); }));

    data::manager().usage.disableAllInternet(*person_, accessOf(on), [undo](bool accepted) {
        if (accepted)
            return;
        for (const auto& step : undo)
            step();
    });
    analytics().sendEvent("Clicks", kView, "Toggle device whole internet", on ? 0 : 1);
}

void UserInternetView::switchMobileData(bool on) {
    // Only the switch itself has to go back here. The event is sent with the reply, as it reports
    // whether the request was accepted.
    data::manager().usage.disableMobileInternet(
        *person_, accessOf(on), [goBack = mobileData_->setterTo(!on)](bool accepted) {
            analytics().sendEvent("Clicks", kView, "Toggle device mobile internet", accepted ? 1 : 0);
            if (!accepted)
                goBack();
        });
}

void UserInternetView::switchDevice(DeviceRow& row, bool on) {
    // Without a home there is no gateway to ask, so the switch returns at once.
    if (!row.home)
        return row.access().set(!on);

    const auto show = guarded([this] {
        showDevices();
        followDevices();
    });
    // Holds the station and the home but not the row, which a removal may drop before the reply
    // comes.
    const auto apply = [station = row.station, home = row.home, show](bool allowed) {
        storeStatus(*station, home, allowed);
        show();
    };
    apply(on);
    data::manager().wifi.blockWifiDevice(row.home, *row.station, {}, [apply, on](data::Failure failure) {
        // Only a refusal is undone. After other failures the new state stays on show.
        if (failure == data::Failure::refusal)
            apply(!on);
    });
    analytics().sendEvent("Clicks", kView, "Toggle device wifi", on ? 1 : 0);
}

void UserInternetView::showDevices() {
    for (const auto& row : devices_)
        row->access().set(isAllowed(*row->station));
}

bool UserInternetView::isNoDeviceBlocked() const {
    // True when there are no devices.
    return std::ranges::all_of(devices_, [](const auto& row) { return isAllowed(*row->station); });
}

void UserInternetView::followDevices() {
    // With three devices, blocking one turns the switch for everything off. Allowing it again
    // turns it on, unless mobile data is known to be blocked and is this user's to switch.
    const bool mobileBlocked = canSwitch_ && person_->dataUsage && person_->dataUsage->blocked == true;
    if (everything_)
        everything_->set(isNoDeviceBlocked() && !mobileBlocked);
}

void UserInternetView::startRenaming(DeviceRow& row) {
    // Ends typing in all rows, this one included, so that only one name is being edited at a time.
    for (const auto& other : devices_)
        other->name().finish();
    row.name().start();
}

void UserInternetView::rename(DeviceRow& row, std::string name) {
    // An empty name is not stored; the label goes back to the title it had.
    if (name.empty())
        return row.name().setText(titleOf(*row.station));
    row.station->name = std::move(name);
    // The new name is kept in the record even when there is no home to send it to.
    if (!row.home)
        return;
    data::manager().wifi.updateWifiDevice(row.station, row.home);
    analytics().sendEvent("Change", kView, "Change wifi device name");
}

void UserInternetView::remove(const data::Station& station) {
    data::manager().wifi.removeUserWifiDevice(*person_, station, guarded([this] {
        // Empties devices_ before the rows are built anew, since addDevices counts its size to
        // place them. The old rows stay alive until the loop ends.
        for (const auto& row : std::exchange(devices_, {})) {
            // The row being typed in is about to vanish, and the keyboard must go with it.
            if (row->name().isTyping())
                host::keyboard().hide();
            row->removeSelf();
        }
        // Fetched again, so that the new rows come from the device list as it is stored after the
        // removal. The switch rows above are left as they are.
        person_ = storedPerson(person_->id);
        addDevices();
        placeLevelsAndChart();
    }));
}

} // namespace vosa::app
