/*
 * Makes, ticks and posts shopping items and clears out those without a text. An item is shared
 * between its row and the post under way, so the gateway's answer is written into the same record.
 */
#include "app/views/activities/shopping_item.h"

#include "data/data_manager.h"

namespace vosa::app::activities {
namespace {

constexpr const char* kDone = "DONE";
constexpr const char* kUndone = "UNDONE";

} // namespace

bool isDone(const ShoppingItem& item) {
    // An item without a status counts as not done.
    return item.status == kDone;
}

void setDone(ShoppingItem& item, bool done) {
    item.status = done ? kDone : kUndone;
    item.modifiedBy = done ? data::manager().people.myId() : std::nullopt;
}

Ref<ShoppingItem> newShoppingItem(std::string content) {
    auto item = std::make_shared<ShoppingItem>();
    item->id = data::Doings::newId();
    item->content = std::move(content);
    item->createdAt = item->modifiedAt = host::timestamp();
    item->createdBy = data::manager().people.myId();
    item->status = kUndone;
    return item;
}

void postShoppingItem(const Ref<ShoppingItem>& item, Callback<void(const Ref<ShoppingItem>&)> tickedMeanwhile) {
    data::manager().doings.updateDoings(item, data::Save::later, [=](const Ref<ShoppingItem>& copy) {
        // Read before the copy overwrites it: an item ticked while the post was under way would
        // otherwise fall back to the copy's status.
        const bool ticked = isDone(*item);
        *item = *copy;
        item->status = item->status.value_or(kUndone);
        if (ticked) {
            setDone(*item, true);
            tickedMeanwhile(item);
        }
    });
}

void dropEmptyShoppingItems() {
    data::Doings& doings = data::manager().doings;
    // An entry that has no id either is kept.
    const auto isEmpty = [](const Ref<ShoppingItem>& item) { return item->id && !item->content; };

    // One under this device's id is a stray that the gateway has made, and nobody else could delete.
    const auto device = data::manager().people.getMyDevice();
    // Must come before the erasing below, which would take the stray from the list without having
    // it removed through doings.
    if (const auto stray = device ? data::findItem(doings.shoppingItems(), device->id) : nullptr;
        stray && isEmpty(stray))
        doings.remove(*stray);
    std::erase_if(doings.shoppingItems(), isEmpty);
}

} // namespace vosa::app::activities
