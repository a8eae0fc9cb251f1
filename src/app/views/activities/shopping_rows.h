#pragma once

#include "app/views/activities/list_view.h"
#include "app/views/activities/shopping_row.h"

namespace vosa::app::activities {

// The column of the shopping list's rows.
class ShoppingRows final : public ListView {
public:
    using Rows = std::vector<std::shared_ptr<ShoppingRow>>;

    enum class End { bottom, top };
    enum class WhenShort { rewinds, stays };

    explicit ShoppingRows(WhenShort whenShort = WhenShort::rewinds);

    // From the lowest on the screen to the highest, so that each one's shadow falls on the one below.
    const Rows& rows() const { return rows_; }

    // These two leave the other rows where they are, until `updateView`.
    void addRow(std::shared_ptr<ShoppingRow> row, End end);
    void removeRows(const std::function<bool(const ShoppingRow&)>& test);

    void updateView();

    bool hasDoneItem() const;

    // From the stored list too.
    void removeDoneItems();

private:
    WhenShort whenShort_;
    Rows rows_;
};

} // namespace vosa::app::activities
