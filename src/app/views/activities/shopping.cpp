#include "app/views/activities/shopping.h"

#include "app/views/activities/bar_fields.h"
#include "app/views/activities/parts.h"
#include "app/views/activities/send_change.h"
#include "app/views/common/header_bar.h"
#include "scene/scene.h"

#include <unordered_map>
#include <unordered_set>

namespace vosa::app::activities {
namespace {

using End = ShoppingRows::End;

constexpr const char* kAnalyticsPath = "main.activities.shopping";
constexpr std::size_t kTextLimit = 20;

// For so long an item that was made here keeps its row, though the gateway does not list it.
constexpr Milliseconds kGraceTime = 5s;

data::Doings& doings() {
    return data::manager().doings;
}

std::shared_ptr<Composer> makeAddBar() {
    return make<Composer>(makeLineField({.placeholder = translations().shopping.add_item, .textLimit = kTextLimit}));
}

void sendTick(const Ref<ShoppingItem>& item) {
    item->modifiedAt = host::timestamp();
    sendChange(doings().shoppingItems(), item);
    analytics().sendEvent("Clicks", kAnalyticsPath, "Toggle shopping list item", isDone(*item) ? 1 : 0);
}

// A copy that is no newer may have left the gateway before the user's own tick reached it.
bool overrulesTick(const ShoppingItem& fresh, const ShoppingItem& shown) {
    return fresh.status != shown.status &&
           fresh.modifiedAt.value_or(Timestamp()) > shown.modifiedAt.value_or(Timestamp());
}

// A row's item id as a key: a number and a text never name the same item. None for an id that names nothing.
std::optional<std::string> keyOf(const std::optional<data::Id>& id) {
    if (!id || id->empty())
        return std::nullopt;
    return (id->isNumber() ? "#" : "$") + id->text();
}

// The first row of each id, for one merge: a registration changes an id in place, so the index lasts no longer.
std::unordered_map<std::string, std::shared_ptr<ShoppingRow>> rowsById(const ShoppingRows::Rows& rows) {
    std::unordered_map<std::string, std::shared_ptr<ShoppingRow>> index;
    for (const auto& row : rows) {
        if (auto key = keyOf(row->item->id))
            index.try_emplace(std::move(*key), row);
    }
    return index;
}

bool awaitsGateway(const ShoppingItem& item) {
    return item.id && item.id->isNumber() && host::timestamp() - item.createdAt.value_or(Timestamp()) <= kGraceTime;
}

} // namespace

Shopping::Shopping(const Context& context)
    : ActivityScreen("shopping", context), list_(add<ShoppingRows>()), addBar_(add(makeAddBar())),
      deleteAll_(add<DeleteAllRow>()) {
    add<HeaderBar>(translations().shopping.title);

    dropEmptyShoppingItems();
    for (const auto& item : doings().shoppingItems())
        newItem(item, End::bottom);
    list_->updateView();

    // The raised bar's panel covers the list, and is to cover this row too.
    addBar_->postStep = guarded([this] { deleteAll_->alpha = addBar_->bottom() < screenBottom() ? 0 : 1; });
    addBar_->started = guarded([this] { setTyping(true); });
    addBar_->ended = guarded([this](const std::string& text) {
        setTyping(false);
        if (!text.empty())
            createNewItem(text);
    });
    deleteAll_->focus = guarded([this] {
        if (canDeleteAll())
            scene::stealPointers(*deleteAll_);
    });
    deleteAll_->click = guarded([this] {
        if (canDeleteAll())
            deleteAllDone();
    });
    addHint(translations().hints.shoppingList, list_);
}

void Shopping::bypassStarted() {
    poll_.start();
    analytics().sendAppView(kAnalyticsPath);
}

// The back key closes the tab, and what was being typed is not lost with it.
void Shopping::bypassEnded() {
    poll_.stop();
    addBar_->finish();
}

void Shopping::getFreshInfo() {
    doings().allShoppingList(guarded([this] { updateContent(); }));
}

void Shopping::updateContent() {
    const auto index = rowsById(list_->rows());
    std::unordered_set<const ShoppingRow*> matched;
    List<ShoppingItem> arrived;
    bool doneSeen = false;
    for (const auto& fresh : doings().shoppingItems()) {
        const auto key = keyOf(fresh->id);
        const auto found = key ? index.find(*key) : index.end();
        if (found == index.end()) {
            arrived.push_back(fresh);
            continue;
        }
        ShoppingRow& row = *found->second;
        if (overrulesTick(*fresh, *row.item))
            row.showStatusOf(fresh);
        row.item = fresh;
        doneSeen = doneSeen || isDone(*fresh);
        matched.insert(&row);
    }

    list_->removeRows([&](const ShoppingRow& row) { return !matched.contains(&row) && !awaitsGateway(*row.item); });
    for (const auto& item : arrived) {
        if (const auto row = newItem(item, End::top))
            row->load_content();
    }
    deleteAll_->visible = doneSeen;
    list_->updateView();
    host::requestRepaint();
}

// Null for an item that cannot be shown.
std::shared_ptr<ShoppingRow> Shopping::newItem(const Ref<ShoppingItem>& item, End end) {
    if (!item->content || !isKnownMember(item->createdBy))
        return nullptr;
    const auto row = make<ShoppingRow>(item, ShoppingRow::Look{});
    row->ticked = guarded([this](const Ref<ShoppingItem>& edited) { hasClicked(edited); });
    row->deleteTapped = guarded([this, &row = *row] { deleteRow(row); });
    list_->addRow(row, end);
    return row;
}

void Shopping::createNewItem(const std::string& text) {
    const auto item = newShoppingItem(text);
    analytics().sendEvent("Clicks", kAnalyticsPath, "Add new shopping list item");
    postShoppingItem(item, &sendTick);
    if (const auto row = newItem(item, End::top))
        row->load_content();
    list_->updateView();
}

void Shopping::hasClicked(const Ref<ShoppingItem>& item) {
    if (!isGatewayId(item->id))
        return;
    sendTick(item);
    deleteAll_->visible = list_->hasDoneItem();
}

void Shopping::deleteRow(const ShoppingRow& row) {
    doings().remove(*row.item);
    analytics().sendEvent("Clicks", kAnalyticsPath, "Delete shopping list item");
    list_->removeRows([&row](const ShoppingRow& each) { return &each == &row; });
    list_->updateView();
}

void Shopping::deleteAllDone() {
    doings().cleanShoppingList(guarded([this] {
        if (active)
            getFreshInfo();
    }));
    deleteAll_->visible = false;
    list_->rewind();

    list_->removeDoneItems();
}

} // namespace vosa::app::activities
