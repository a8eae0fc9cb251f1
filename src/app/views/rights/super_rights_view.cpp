/*
 * Shows who holds rights to the phone in use, in two groups over the same entries: one from level
 * read upwards, one from control upwards. Both filter `entries_` anew at each opening, so a
 * changed level decides where a holder appears next time. Button taps end in change(), which
 * updates the entry, the row and, if needed, the open group.
 */
#include "app/views/rights/super_rights_view.h"

#include "app/hints.h"
#include "base/strings.h"
#include "data/data_manager.h"

namespace vosa::app {
namespace {

using data::Level;

constexpr std::string_view kView = "main.settings.rights";
// These are positions in the accordion and must follow the order of the addGroup() calls in the
// constructor.
constexpr std::size_t kDoingsGroup = 0;
constexpr std::size_t kMapAndInternetGroup = 1;
constexpr Duration kRowCloseTime = 100ms;

void reportLevel(const data::PermissionEntry& entry) {
    // An entry without a level is reported with an empty text, as there is nothing to name.
    const std::string_view level = entry.permissionType ? levelName(*entry.permissionType) : "";
    analytics().sendEvent("Clicks", kView, fmt::format("Change device permission {}", level));
}

} // namespace

SuperRightsView::SuperRightsView(const Context& context)
    : HolderPage(
          context,
          {.identifier = "super_rights_view", .title = translations().rights.header, .own = OwnCountsAsWrite::yes}),
      entries_(ownPermissions()) {
    const auto phone = data::manager().people.getMyDevice();
    // If the phone's own record is unknown, every entry is dropped and both groups open empty.
    std::erase_if(entries_, [&phone](const auto& entry) { return !phone || !data::same(entry->deviceId, phone->id); });

    addGroup(translations().rights.doings, Level::read);
    addGroup(translations().rights.map_internet, Level::control);
    accordion_->toggle(kDoingsGroup);
    analytics().sendAppView(kView);
    add(makeHint(translations().hints.super_rights));
}

void SuperRightsView::addGroup(const std::string& title, Level minPermission) {
    const auto holders = [this, minPermission] {
        // Filters a copy, because `entries_` must stay whole for the other group and for later
        // openings. An entry with no level is judged as `own`. One at read passes the first
        // group's limit but not the second's.
        Entries shown = entries_;
        std::erase_if(shown,
                      [=](const auto& entry) { return entry->permissionType.value_or(Level::own) < minPermission; });
        return shown;
    };
    rows::addCaption(*addHeaderRow(holders), {.first = title});
}

rows::Caption SuperRightsView::captionOf(const data::PermissionEntry& entry) const {
    return {.first = std::string(trim(entry.permissionSubjectName.value_or(""))),
            .second = entry.deviceIdentifier.value_or(""),
            .face = data::manager().people.getUser(entry.permissionUserId)};
}

void SuperRightsView::levelPressed(HolderRow& row) {
    if (!isFullyShown(row.absolutealpha()))
        return;
    // Without a next level the row only closes. The report comes last, so it names the level after
    // the change.
    if (const auto level = nextLevel(*row.entry, own_))
        change(row, *level, Accordion::Gap::closes);
    row.glideClosed(kRowCloseTime);
    reportLevel(*row.entry);
}

// Replaces the base's version to ignore taps on a row that is still fading in.
void SuperRightsView::deletePressed(HolderRow& row) {
    if (isFullyShown(row.absolutealpha()))
        askToRevoke(row);
}

void SuperRightsView::revocationAnswered(HolderRow& row, bool confirmed) {
    if (!confirmed)
        return;
    // Revoking means lowering to read, so the holder stays in the first group.
    change(row, Level::read, Accordion::Gap::stays);
    row.glideClosed(kRowCloseTime);
    reportLevel(*row.entry);
}

void SuperRightsView::change(HolderRow& row, Level level, Accordion::Gap gap) {
    // Comes before changeIcons(), which draws from the entry.
    changeLevel(*row.entry, level);
    data::People& people = data::manager().people;
    people.refresh(people.getMe());
    row.changeIcons();
    // A holder at read no longer belongs in the second group, so the row leaves it at once. In the
    // first group it stays and only its icons change.
    if (level == Level::read && accordion_->openSection() == kMapAndInternetGroup)
        accordion_->removeRow(row, gap);
}

} // namespace vosa::app
