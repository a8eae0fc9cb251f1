#pragma once

#include "data/data_manager.h"

namespace vosa::app::activities {

// Sends an item that a row has edited. It takes the stored copy's place first: a merge into that one could not clear a
// field, and an item that the list has lost meanwhile would be posted as a new one.
template <class Item>
void sendChange(data::List<Item>& stored, const data::Ref<Item>& item) {
    if (const auto place = std::ranges::find(stored, item->id, &Item::id); place != stored.end())
        *place = item;
    else
        stored.push_back(item);
    data::manager().doings.updateDoings(item);
}

} // namespace vosa::app::activities
