#pragma once

#include "app/common.h"
#include "data/records/doings.h"

// What the user can do to an item of the shopping list, apart from how it is shown.
namespace vosa::app::activities {

using data::ShoppingItem;

bool isDone(const ShoppingItem& item);

// Ticked by the user, or not at all.
void setDone(ShoppingItem& item, bool done);

Ref<ShoppingItem> newShoppingItem(std::string content);

// Posts it. When the gateway answers, the record becomes the gateway's in place, and `tickedMeanwhile` is left to send
// a tick that it has been given by then. That runs even if the screen has gone.
void postShoppingItem(const Ref<ShoppingItem>& item, Callback<void(const Ref<ShoppingItem>&)> tickedMeanwhile);

// Takes the entries without a text out of the stored list.
void dropEmptyShoppingItems();

} // namespace vosa::app::activities
