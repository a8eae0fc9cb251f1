/*
 * Builds the frame shared by the pages of holders: a scrolling list with an accordion over a dim
 * backdrop, and a header bar. A derived page adds header rows, and each opening of one turns its
 * entries into HolderRows whose buttons lead to the page's virtual methods. Level changes go
 * through changeLevel(), which updates the local records before it sends.
 */
#include "app/views/rights/holder_page.h"

#include "app/views/rights/confirm_deletion.h"
#include "data/data_manager.h"
#include "scene/rectangle.h"

namespace vosa::app {
namespace {

constexpr double kBackdropAlpha = 0.25;
constexpr double kSpareScreens = 1 / 1.2; // below the last row, so that it can be scrolled to the top

// An entry can carry its level twice, and both must agree: levelButtonPicture() reads the one in
// `permission` when there is no `deviceIdentifier`.
void setLevel(data::PermissionEntry& entry, data::Level level) {
    entry.permissionType = level;
    if (entry.permission)
        entry.permission->type = level;
}

} // namespace

HolderPage::HolderPage(const Context& context, Options options)
    : Screen(std::move(options.identifier), context), own_(options.own), leastScrollHeight_(options.leastScrollHeight) {
    const auto backdrop = add<scene::Rectangle>();
    backdrop->alpha = kBackdropAlpha;
    backdrop->blend = true;

    list_ = add<PageList>();
    list_->visibledistance = std::numeric_limits<double>::infinity();
    accordion_ = list_->add<Accordion>();
    accordion_->position.y = list_->contentTop();
    accordion_->toggled = guarded([this] { updateScrollHeight(); });
    // Nothing has been toggled yet, so the first height has to be set here.
    updateScrollHeight();
    add<HeaderBar>(options.title);
}

HolderPage::Entries HolderPage::ownPermissions() {
    const auto own = data::manager().people.getMe();
    return own ? data::ensure(own->ownpermissions) : Entries();
}

std::shared_ptr<scene::Node> HolderPage::addHeaderRow(Callback<Entries()> holders) {
    // Rows are made at opening and not here, because makeRows() calls captionOf(), which is pure
    // in this class. No section may open before the derived constructor runs.
    const auto header = accordion_->addSection(guarded([this, holders] { return makeRows(holders()); }));
    rows::addBand(*header);
    updateScrollHeight();
    return header;
}

Accordion::Rows HolderPage::makeRows(const Entries& entries) {
    Accordion::Rows made;
    for (const auto& entry : entries) {
        // The handlers are set after the row is built. That works because its buttons refer to
        // these members and read them at the tap.
        const auto row = make<HolderRow>(accordion_, entry, own_, captionOf(*entry));
        row->levelPressed = guarded([this, &row = *row] { levelPressed(row); });
        row->deletePressed = guarded([this, &row = *row] { deletePressed(row); });
        made.push_back(row);
    }
    return made;
}

void HolderPage::updateScrollHeight() {
    // On a screen 600 high, rows of 300 give 300 + 500 = 800. Rows of 50 give 550, which a least
    // height of 600 raises to 600.
    list_->setContentHeight(std::max(accordion_->contentHeight() + kSpareScreens * screenHeight(), leastScrollHeight_));
}

void HolderPage::changeLevel(data::PermissionEntry& entry, data::Level level, Callback<void()> confirmed) {
    setLevel(entry, level);
    // A refresh may have replaced the entries since the page was built.
    if (const auto stored = data::findItem(ownPermissions(), entry.id))
        setLevel(*stored, level);
    data::manager().permissions.changeDevicePermission(entry, std::move(confirmed));
}

void HolderPage::askToRevoke(HolderRow& row) {
    // Guarded twice, since the answer needs both the page and the row. Closing the section while
    // the alert is up can take the row away.
    confirmDeletion(*this, translations().rights.delete_rights_alert, row.entry->permissionSubjectName.value_or(""),
                    guarded(row.guarded([this, &row](bool confirmed) { revocationAnswered(row, confirmed); })));
}

} // namespace vosa::app
