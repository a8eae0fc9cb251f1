#include "app/main_screen/card_record.h"

#include "app/locale.h"
#include "data/data_manager.h"

namespace vosa::app {
namespace {

using Records = std::vector<CardRecord>;

Records getUserCategories(const data::Ref<data::Person>& person) {
    if (!person)
        return {};
    const auto& names = translations().categories;
    const Subject data{.person = person};
    return {{.name = names.map, .cat_type = "geofence", .icon = "map", .body = "mapView", .data = data},
            {.name = names.internet, .icon = "internet", .body = "user_internet_view", .data = data},
            {.name = names.iq, .icon = "iq", .body = "familyHints", .data = data},
            {.name = names.profile, .icon = "profile", .body = "editPersonProfileView", .data = data},
            {.name = names.rights, .icon = "rights", .body = "user_rights_view", .data = data}};
}

Records getHomeCategories(const data::Ref<data::Home>& home) {
    if (!home)
        return {};
    const auto& names = translations().categories;
    const Subject data{.home = home};
    return {{.name = names.map, .icon = "map", .body = "mapView"},
            {.name = names.home_net, .icon = "internet", .body = "homeWIFIView", .data = data},
            {.name = names.home_tv, .icon = "tv", .body = "homeTVView", .data = data},
            {.name = names.profile, .icon = "profile", .body = "editDomiraProfileView", .data = data},
            {.name = names.rights, .icon = "rights", .body = "home_rights_view", .data = data}};
}

Records getDoingsCategories() {
    const auto& names = translations().categories;
    return {{.name = names.dash_shopping, .icon = "shopping", .body = "shopping"},
            {.name = names.dash_events, .icon = "reminder", .body = "eventsView"},
            {.name = names.dash_messages, .icon = "messages", .body = "messageListView"},
            {.name = names.iq, .cat_type = "iq", .icon = "iq", .body = "actionHints"}};
}

Records getSettingsCategories() {
    const auto& names = translations().categories;
    const Subject own{.person = data::manager().people.getMe()};
    return {{.name = names.profile, .icon = "profile", .body = "editPersonProfileView", .data = own},
            {.name = names.rights, .icon = "rights", .body = "super_rights_view", .data = own},
            {.name = names.contracts, .icon = "contracts", .body = "contractView", .data = own},
            {.name = names.appsettings, .icon = "seaded", .body = "settingsView"},
            {.name = names.feedback, .icon = "feedback", .body = "feedback"}};
}

} // namespace

Records getCarouselCategories() {
    data::DataManager& manager = data::manager();
    Records cards;
    for (const auto& person : manager.people.getFamily())
        cards.push_back(personCard(person));
    for (const auto& home : manager.homes.getHomes())
        cards.push_back(homeCard(home));

    const auto& names = translations().categories;
    const Subject own{.person = manager.people.getMe()};
    cards.insert(cards.end(), {{.name = names.dashboard, .cat_type = "doings", .icon = "doings", .data = own},
                               {.name = names.map, .cat_type = "map", .icon = "map", .body = "mapView", .data = own},
                               {.name = names.internet,
                                .cat_type = "internet",
                                .icon = "internet",
                                .body = "user_internet_view",
                                .data = own},
                               {.name = names.settings, .cat_type = "settings", .icon = "seaded", .data = own},
                               {.name = names.add_new, .cat_type = "addnew", .icon = "addnew", .body = "addView"}});
    return cards;
}

CardRecord personCard(const data::Ref<data::Person>& person) {
    return {.name = person->name.value_or(""), .cat_type = "user", .data = {.person = person}};
}

CardRecord homeCard(const data::Ref<data::Home>& home) {
    return {.name = home->name.value_or(home->address.value_or(home->identifier.value_or(""))),
            .cat_type = "home",
            .data = {.home = home}};
}

Records tabsOf(const CardRecord& card) {
    if (card.cat_type == "user")
        return getUserCategories(card.data.person ? data::manager().people.getUser(*card.data.person) : nullptr);
    if (card.cat_type == "home")
        return getHomeCategories(data::manager().homes.getHome(card.data.id()));
    return card.cat_type == "doings" ? getDoingsCategories() : getSettingsCategories();
}

} // namespace vosa::app
