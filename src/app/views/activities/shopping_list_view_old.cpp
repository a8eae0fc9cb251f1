/*
 * Shows the shopping list as rows under a header, with a bar for adding items and a row that
 * deletes all done ones. getFreshInfo() asks for the list and updateContent() merges the answer:
 * known ids update their rows, and others become new rows at the top. Ticks, new items and
 * deletions change the rows at once and are sent through doings. Whether the delete-all row shows
 * is worked out again after a merge or a sent tick.
 */
#include "app/views/activities/shopping_list_view_old.h"

#include "app/views/activities/bar_fields.h"
#include "app/views/activities/composer.h"
#include "app/views/activities/parts.h"
#include "app/views/activities/send_change.h"
#include "app/views/common/header_bar.h"

#include <ranges>

namespace vosa::app::activities {
namespace {

using End = ShoppingRows::End;

constexpr std::size_t kTextLimit = 25;
constexpr ShoppingRow::Look kRowLook{.deleteIcon = "icons/del.png",
                                     .deleteIconScale = 1,
                                     .deleteIconY = 15,
                                     .swipeHint = false,
                                     .deafNearEdges = false,
                                     .follow = SlidingRow::Follow::lagging};

data::Doings& doings() {
    return data::manager().doings;
}

void sendTick(const Ref<ShoppingItem>& item) {
    sendChange(doings().shoppingItems(), item);
}

} // namespace

ShoppingListViewOld::ShoppingListViewOld(const Context& context)
    : ActivityScreen("shoppingListView", context), list_(add<ShoppingRows>(ShoppingRows::WhenShort::stays)) {
    addComposer();
    deleteAll_ = add<DeleteAllRow>();
    deleteAll_->icon->click = guarded([this] {
        // A hidden row must not delete anything, even if its icon is tapped.
        if (deleteAll_->visible)
            deleteAllDone();
    });
    add<HeaderBar>(make<scene::Label>(translations().shopping.title, 28, fonts().helvetica_light, kWhite));

    for (const auto& item : doings().shoppingItems())
        newItem(item, End::bottom);
    list_->updateView();
    addHint(translations().hints.shoppingList, list_);
}

void ShoppingListViewOld::addComposer() {
    const auto field = makeLineField({.placeholder = translations().shopping.add_item, .textLimit = kTextLimit});
    // On a screen 854 high the raised bar's y is 54.
    const AddBar::Look look{
        .iconMargin = kEdgeMargin, .beneath = AddBar::Beneath::shadow, .raisedY = screenHeight() - 800};
    add<Composer>(field, look)->ended = guarded([this](const std::string& text) {
        if (!text.empty())
            createNewItem(text);
    });
}

void ShoppingListViewOld::getFreshInfo() {
    // Asks for nothing while the screen is inactive.
    if (active)
        doings().allShoppingList(guarded([this] { updateContent(); }));
}

void ShoppingListViewOld::updateContent() {
    // With nothing stored, the rows and the delete-all row stay as they are.
    if (doings().shoppingItems().empty())
        return;
    List<ShoppingItem> arrived;
    bool doneSeen = false;
    for (const auto& fresh : doings().shoppingItems()) {
        bool matched = false;
        // Goes on after a match, so that every row with this id gets the status.
        for (const auto& row : list_->rows()) {
            if (!data::same(row->item->id, fresh->id))
                continue;
            matched = true;
            doneSeen = doneSeen || isDone(*fresh);
            if (fresh->status != row->item->status)
                row->showStatusOf(fresh);
        }
        if (!matched)
            arrived.push_back(fresh);
    }

    // Whatever was made here is taken to be among what has arrived.
    if (!arrived.empty())
        list_->removeRows([](const ShoppingRow& row) { return !isGatewayId(row.item->id); });
    // Each row goes on top of the one before, so the last is added first: of A, B and C, C goes in
    // first and A ends up on top, as in the stored list.
    for (const auto& item : arrived | std::views::reverse) {
        if (const auto row = newItem(item, End::top))
            row->load_content();
    }
    deleteAll_->visible = doneSeen;
    list_->updateView();
}

// Null for an item whose maker is not known.
std::shared_ptr<ShoppingRow> ShoppingListViewOld::newItem(const Ref<ShoppingItem>& item, End end) {
    if (!isKnownMember(item->createdBy))
        return nullptr;
    const auto row = make<ShoppingRow>(item, kRowLook);
    // Captures a plain reference, as a shared pointer in the row's own callback would keep the row
    // alive for good.
    row->deleteTapped = guarded([this, &row = *row] { deleteRow(row); });
    row->ticked = guarded([this](const Ref<ShoppingItem>& edited) {
        // An item that the gateway has not named yet keeps its tick in the record, and
        // postShoppingItem() sends it when the answer comes.
        if (!isGatewayId(edited->id))
            return;
        sendTick(edited);
        deleteAll_->visible = list_->hasDoneItem();
    });
    list_->addRow(row, end);
    return row;
}

void ShoppingListViewOld::createNewItem(const std::string& text) {
    const auto item = newShoppingItem(text);
    // newShoppingItem() sets this time; it is cleared before the post, so the item goes out
    // without one.
    item->modifiedAt.reset();
    // sendTick is a free function and needs nothing of this screen, so it can still run once the
    // screen has gone.
    postShoppingItem(item, &sendTick);
    newItem(item, End::top);
    list_->updateView();
    getFreshInfo();
}

void ShoppingListViewOld::deleteRow(const ShoppingRow& row) {
    // Comes first, because the row may not outlive its removal from the list, and its item is
    // needed here.
    doings().remove(*row.item);
    // Compares addresses, not ids, so that only the tapped row goes.
    list_->removeRows([&row](const ShoppingRow& each) { return &each == &row; });
    list_->updateView();
}

void ShoppingListViewOld::deleteAllDone() {
    doings().cleanShoppingList(guarded([this] { getFreshInfo(); }));
    // Hidden at once, together with the done rows, without waiting for the gateway's answer.
    deleteAll_->visible = false;
    list_->removeDoneItems();
    poll_.stop();
}

} // namespace vosa::app::activities
