/*
 * Turns the JSON text of a translation file into a `Translations`, and maps languages to their ids
 * and asset names. The `TEXTS` lists generate the conversions in both directions.
 * `parseTranslations` reads with them, then `checkKeys` writes the result back and compares it
 * with the file, so the lists decide which keys a file must have. `languageId` alone holds the
 * spelling of the ids; the lookup and the asset name go through it.
 */
#include "app/translations.h"

#include <nlohmann/json.hpp>

namespace vosa::app {

// Reading leaves a missing key empty and skips an unknown one; both show when the result is written back.
#define TEXTS(...) NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(__VA_ARGS__)

// A nested struct is listed before the one that holds it, whose conversion uses its own. A member
// added to a struct must be added to its list too: unlisted, it is neither read nor written back,
// and its key in a file is refused as unknown.
TEXTS(Translations::ActionHints, events, messages, notify, shopping)
TEXTS(Translations::Add::AvatarPicker, background, face, home, new_picture, without_pic)
TEXTS(Translations::Add, avatar_picker, own_avatar_picker, contactpicker, atDomiraPrompt, choose_color,
      choose_domira_background, choose_own_background, choose_own_color, choose_person_background, description, home,
      mycontracts, nonumber, number_exists, people, people_find_error, people_search_desc, wifi_contactinfo, wifi_error,
      wifi_exists)
TEXTS(Translations::Alerts, insufficentrights, rightssent)
TEXTS(Translations::Calendar, days, months)
TEXTS(Translations::Categories, add_new, appsettings, contracts, dash_events, dash_messages, dash_shopping, dashboard,
      feedback, home_net, home_tv, internet, iq, map, profile, rights, settings)
TEXTS(Translations::Events, add_reminder, dateandtime, event, ok, reminder, remindertime, title)
TEXTS(Translations::FamilyHints, notify, title)
TEXTS(Translations::Feedback, header)
TEXTS(Translations::Hints, actionhints, adddomira, addperson, addview, contractView, eventList, familyhints,
      first_carousel, found_people, homeWifi, home_rights, hometv, mapview, messagingList, nomore, person_added,
      profile, settingsView, shoppingList, super_rights, user_internet, user_rights)
TEXTS(Translations::HomeTv, amino, noCurrent, title)
TEXTS(Translations::HomeWifi, wholewifi)
TEXTS(Translations::Internet, bonusBalance, extraBalance, limit, battery, familyUsage, header, mobile_internet,
      not_used, other, ownUsage, volume)
TEXTS(Translations::Login, success)
TEXTS(Translations::Logout, prompt)
TEXTS(Translations::Map::GpsError, content, no, ok, title, yes)
TEXTS(Translations::Map::Warning, heading1, heading2, subheading1, subheading2)
TEXTS(Translations::Map, gpsError, warning, add_name, choose_family, choose_icon, choose_name)
TEXTS(Translations::Messaging, add_item, title)
TEXTS(Translations::Profile, callToConfirm, callhere, enter_name, enter_number, errorOccured, my_profile, numberError,
      profile_sub, sms, toConfirm, usershipFailed)
TEXTS(Translations::Referer, popuptitle, skip)
TEXTS(Translations::Rights, delete_rights_alert, delete_user, doings, header, map_internet)
TEXTS(Translations::RightsAlert::Labels, read)
TEXTS(Translations::RightsAlert, en, et, ru)
TEXTS(Translations::SearchFamily, contract_exists, contract_found, contract_notfound, noPersonalCode)
TEXTS(Translations::Settings, driectionstitle, eula, languagetitle, logouttitle, referertitle, title)
TEXTS(Translations::Shopping, add_item, deleteall, title)
TEXTS(Translations::Terms::Error, mainTitle, subTitle)
TEXTS(Translations::Terms, error, content, noagree, title, title_error)
TEXTS(Translations::Tutorial::Page, heading, body)
TEXTS(Translations::Tutorial, intro, cards)
TEXTS(Translations, id, est, eng, rus, my, my_w, my_d, accept, appgallery, back, cancel, caption, confirm, disk_full,
      exit, forward, gallery, home, loading, net_error, newrequest, no, nocontracts, ok, photoAuthor, ready, searching,
      tempFeedback, waitingforanswer, yes, actionhints, add, alerts, calendar, categories, events, familyhints,
      feedback, hints, hometv, homewifi, internet, login, logout, map, messaging, profile, referer, rights,
      rights_alert, searchFamily, settings, shopping, terms, tutorial)

#undef TEXTS

namespace {

// The one key that cannot be the name of its member.
constexpr const char* kDeleteKey = "delete";

// The difference is a list of patch steps that would turn the expected JSON into the file's. A key
// the file lacks was read as empty and written back, so its step is a "remove": without "ok", the
// result is "Missing text: /ok". A key that no list names is an "add", and so is an eighth day in
// the calendar; both count as unknown.
Result<> checkKeys(const nlohmann::json& file, const Translations& texts) {
    nlohmann::json expected = texts;
    // The lists leave this member out, so it is put in by hand; otherwise the file's own "delete"
    // would be refused as unknown.
    expected[kDeleteKey] = texts.delete_;

    const nlohmann::json differences = nlohmann::json::diff(expected, file);
    if (differences.empty())
        return {};
    // Only the first difference is reported, so a file with several needs a run for each. The path
    // also names the enclosing keys, as in "/map/warning/heading1".
    const nlohmann::json& first = differences.front();
    return failure("{} text: {}", first["op"] == "remove" ? "Missing" : "Unknown", first["path"].get<std::string>());
}

} // namespace

// The enum's value is the index, so the ids must stand in the enum's order. The array takes its
// size from `kLanguages`: a language added there without an id here still compiles and gets an
// empty one.
std::string_view languageId(Language language) {
    constexpr std::array<std::string_view, kLanguages.size()> kIds{"est", "eng", "rus"};
    return kIds[static_cast<size_t>(language)];
}

// Compares `id` with the `languageId` of each language in turn: "rus" gives Russian, while "RUS"
// matches none and falls back.
Language languageOf(std::string_view id) {
    const auto found = std::ranges::find(kLanguages, id, languageId);
    return found != kLanguages.end() ? *found : Language::Estonian;
}

std::string translationsAsset(Language language) {
    return fmt::format("translations/{}.json", languageId(language));
}

Result<Translations> parseTranslations(std::string_view json) {
    try {
        const auto file = nlohmann::json::parse(json);
        auto texts = file.get<Translations>();
        // This has to come before `checkKeys`, which compares `delete_` with the file. A missing
        // key is left empty here and is reported there.
        texts.delete_ = file.value(kDeleteKey, "");
        // `texts` is moved from only inside the lambda, once `checkKeys` has finished reading it.
        return checkKeys(file, texts).map([&] { return std::move(texts); });
    } catch (const nlohmann::json::exception& error) {
        // Besides bad syntax, this catches values of the wrong type, such as a number in place of
        // a text, and lists that are too short, such as six days.
        return failure("Malformed texts: {}", error.what());
    }
}

} // namespace vosa::app
