/*
 * Ties the rows, the add bar and the delete-all row to the stored shopping list. While the tab is
 * open poll_ calls getFreshInfo(), whose answer reaches updateContent() to be merged into the rows
 * by id. What the user adds, ticks or deletes is sent on and shown without waiting for that.
 */
#pragma once

#include "app/views/activities/activity_screen.h"
#include "app/views/activities/composer.h"
#include "app/views/activities/delete_all_row.h"
#include "app/views/activities/shopping_rows.h"
#include "app/views/common/list_poll.h"

namespace vosa::app::activities {

// The family's shopping list, merged with the gateway's every few seconds while its tab is open.
class Shopping final : public ActivityScreen {
public:
    explicit Shopping(const Context& context);

    void bypassStarted() override;
    void bypassEnded() override;

private:
    void getFreshInfo();
    void updateContent();

    std::shared_ptr<ShoppingRow> newItem(const Ref<ShoppingItem>& item, ShoppingRows::End end);
    void createNewItem(const std::string& text);
    void hasClicked(const Ref<ShoppingItem>& item);
    void deleteRow(const ShoppingRow& row);
    void deleteAllDone();

    // While somebody types, the raised bar covers the row, which must then not react.
    bool canDeleteAll() const { return deleteAll_->visible && !isTyping(); }

    std::shared_ptr<ShoppingRows> list_;
    std::shared_ptr<Composer> addBar_;
    std::shared_ptr<DeleteAllRow> deleteAll_;
    // Declared last, so that it is destroyed before the rows that its callback works on.
    ListPoll poll_{*this, [this] { getFreshInfo(); }};
};

} // namespace vosa::app::activities
