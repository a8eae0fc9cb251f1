#pragma once

#include "app/views/activities/shopping_item.h"
#include "app/views/common/sliding_row.h"
#include "scene/label.h"
#include "widgets/containers/lazy_content.h"
#include "widgets/controls/tick.h"

namespace vosa::app::activities {

// One item of the shopping list: who wants it, what and since when, its tick, and a delete button behind it.
class ShoppingRow final : public scene::Node, public widgets::LazyContent {
public:
    static constexpr double kHeight = 90;

    struct Look {
        const char* deleteIcon = "paw/removebtn.png";
        double deleteIconScale = 0.5;
        double deleteIconY = 0;
        bool swipeHint = true;
        bool deafNearEdges = true; // where it lies under the header or the add bar
        SlidingRow::Follow follow = SlidingRow::Follow::exactly;
    };

    ShoppingRow(Ref<ShoppingItem> item, const Look& look);

    void load_content() override;
    void unload_content() override;
    bool prepare_content() override;

    // Has the tick, if the row is loaded, show and edit this copy of the item from now on.
    void showStatusOf(const Ref<ShoppingItem>& copy);

    Ref<ShoppingItem> item; // what the content is next built from

    Callback<void(const Ref<ShoppingItem>& edited)> ticked;
    Callback<void()> deleteTapped;

private:
    struct Texts {
        std::string content; // what they show
        std::string date;
        std::shared_ptr<widgets::Text> item;
        std::shared_ptr<scene::Label> dateLabel;
    };

    std::string dateText() const;
    Texts makeTexts() const;
    void addTexts(double left);
    void addDeleteButton();
    void addTick();
    widgets::Tick::Member whoTicked() const;

    Look look_;

    // Null while the row is not loaded.
    std::shared_ptr<SlidingRow> swipeable_;
    std::shared_ptr<widgets::Tick> tick_;
    std::optional<Texts> prepared_; // made ahead, while the row is not loaded
    Ref<ShoppingItem> tickItem_;    // a poll can bring a copy that is older than the user's tap
};

} // namespace vosa::app::activities
