#pragma once

#include "app/context.h"

namespace vosa::app {

// One card of the main screen, or one tab of a card.
struct CardRecord {
    std::string name;
    std::string cat_type; // what navigation knows it by
    std::string icon;
    std::string body; // the name of a single page's screen
    Subject data;

    // Of a member or a home that is no longer stored: the card shows nothing of them, and is still theirs to remove.
    data::Maybe<data::Id> formerId;

    data::Maybe<data::Id> subjectId() const { return data.id() ? data.id() : formerId; }

    // A card with tabs, in place of a single page.
    bool isCategory() const { return body.empty(); }
    bool isDeletable() const { return cat_type == "user" || cat_type == "home"; }
};

// A card for each other member and each home, and then the fixed ones.
std::vector<CardRecord> getCarouselCategories();

CardRecord personCard(const data::Ref<data::Person>& person);
CardRecord homeCard(const data::Ref<data::Home>& home);

// None for a member or a home that is not stored.
std::vector<CardRecord> tabsOf(const CardRecord& card);

} // namespace vosa::app
