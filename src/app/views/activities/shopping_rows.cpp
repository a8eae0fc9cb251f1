/*
 * Keeps the rows in a vector and as child nodes, and changes both together. Adding and removing
 * only alter what is there; `updateView` then places the rows and sets the height to scroll.
 * Removing the done items works through the stored list first and the rows after it.
 */
#include "app/views/activities/shopping_rows.h"

#include "app/views/activities/parts.h"
#include "data/data_manager.h"

#include <ranges>

namespace vosa::app::activities {
namespace {

// Lets the lowest row be scrolled clear of the row that deletes all.
constexpr double kRoomBelow = 230;

} // namespace

ShoppingRows::ShoppingRows(WhenShort whenShort) : ListView("shopping rows"), whenShort_(whenShort) {}

void ShoppingRows::addRow(std::shared_ptr<ShoppingRow> row, End end) {
    // The highest row is the last in `rows_` and is drawn over the others, so both orders have to
    // change alike.
    addAt(end == End::top ? kOnTop : 0, row);
    rows_.insert(end == End::top ? rows_.end() : rows_.begin(), std::move(row));
}

void ShoppingRows::removeRows(const std::function<bool(const ShoppingRow&)>& test) {
    std::erase_if(rows_, [&](const auto& row) {
        const bool goes = test(*row);
        if (goes)
            instance->detach(*row);
        return goes;
    });
}

void ShoppingRows::updateView() {
    double edge = contentTop();
    // Backwards is from the highest row down. Three rows of 90 give a height of 270 + 230 = 500,
    // and no rows give 230.
    for (const auto& row : rows_ | std::views::reverse) {
        row->setTop(edge);
        edge = row->bottom();
    }

    const double wanted = edge - contentTop() + kRoomBelow;
    setContentHeight(wanted);
    if (whenShort_ == WhenShort::rewinds)
        rewindIfShort(wanted);
}

void ShoppingRows::removeDoneItems() {
    data::Doings& doings = data::manager().doings;
    for (const auto& row : rows_) {
        const ShoppingItem& item = *row->item;
        if (!isDone(item))
            continue;
        if (!isGatewayId(item.id)) // the gateway knows nothing of this tick
            doings.remove(item);
        std::erase_if(doings.shoppingItems(), [&item](const auto& stored) { return stored->id == item.id; });
    }
    // Only now, because the loop above walks `rows_` and `item` refers into its rows.
    removeRows([](const ShoppingRow& row) { return isDone(*row.item); });
    updateView();
}

bool ShoppingRows::hasDoneItem() const {
    return std::ranges::any_of(rows_, [](const auto& row) { return isDone(*row->item); });
}

} // namespace vosa::app::activities
