#pragma once

#include "app/views/activities/activity_screen.h"
#include "app/views/activities/delete_all_row.h"
#include "app/views/activities/shopping_rows.h"
#include "app/views/common/list_poll.h"

namespace vosa::app::activities {

// The earlier form of the shopping list, which no card shows. It keeps no times of change, so the gateway's tick always
// wins, and a row stays when its item has been deleted elsewhere.
class ShoppingListViewOld final : public ActivityScreen {
public:
    explicit ShoppingListViewOld(const Context& context);

    void bypassStarted() override { poll_.start(); }
    void bypassEnded() override { poll_.stop(); }

private:
    void addComposer();
    void getFreshInfo();
    void updateContent();
    std::shared_ptr<ShoppingRow> newItem(const Ref<ShoppingItem>& item, ShoppingRows::End end);
    void createNewItem(const std::string& text);
    void deleteRow(const ShoppingRow& row);
    void deleteAllDone();

    std::shared_ptr<ShoppingRows> list_;
    std::shared_ptr<DeleteAllRow> deleteAll_;
    ListPoll poll_{*this, [this] { getFreshInfo(); }, ListPoll::Frames::leftToOthers};
};

} // namespace vosa::app::activities
