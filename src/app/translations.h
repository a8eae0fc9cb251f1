#pragma once

#include "base/result.h"

#include <array>
#include <string>
#include <string_view>

namespace vosa::app {

enum class Language { Estonian, English, Russian };

inline constexpr std::array kLanguages{Language::Estonian, Language::English, Language::Russian};

// "est", "eng" or "rus": how the settings name a language.
std::string_view languageId(Language language);

// Estonian for an id that names no language.
Language languageOf(std::string_view id);

// The asset that holds the language's texts.
std::string translationsAsset(Language language);

// Every text of the app in one language. The members are named as the keys of the translators' files.
// A text that is shown as rich text may break its lines with "<br>".
struct Translations {
    using Text = std::string;

    // Reads as one phrase when joined with a blank. An amount of data follows the second half directly.
    using Figure = std::array<Text, 2>;
    using Instructions = std::array<Text, 3>;

    std::string id;

    // The invitation to choose a language, each in its own language.
    Text est, eng, rus;
    // "My", above a name: in general, before a feminine Russian name, and before a Russian plural.
    Text my, my_w, my_d;
    // The key "delete".
    Text delete_;
    Text accept, appgallery, back, cancel, caption, confirm, disk_full, exit, forward, gallery, home, loading,
        net_error, newrequest, no, nocontracts, ok, photoAuthor, ready, searching, tempFeedback, waitingforanswer, yes;

    struct ActionHints {
        Text events, messages, notify, shopping;
    } actionhints;

    struct Add {
        struct AvatarPicker {
            Instructions background, face, home;
            Text new_picture, without_pic;
        } avatar_picker;
        // In place of `avatar_picker.background` when the picture is the user's own.
        Instructions own_avatar_picker;
        // Holds "{USER}".
        Text contactpicker;
        Text atDomiraPrompt, choose_color, choose_domira_background, choose_own_background, choose_own_color,
            choose_person_background, description, home, mycontracts, nonumber, number_exists, people,
            people_find_error, people_search_desc, wifi_contactinfo, wifi_error, wifi_exists;
    } add;

    struct Alerts {
        Text insufficentrights, rightssent;
    } alerts;

    struct Calendar {
        std::array<Text, 7> days; // Monday first.
        std::array<Text, 12> months;
    } calendar;

    struct Categories {
        Text add_new, appsettings, contracts, dash_events, dash_messages, dash_shopping, dashboard, feedback, home_net,
            home_tv, internet, iq, map, profile, rights, settings;
    } categories;

    struct Events {
        Text add_reminder, dateandtime, event, ok, reminder, remindertime, title;
    } events;

    struct FamilyHints {
        Text notify, title;
    } familyhints;

    struct Feedback {
        Text header;
    } feedback;

    // No two are alike, since a hint is remembered as seen by its wording. Some hold "[IMG=asset]" icons.
    struct Hints {
        Text actionhints, adddomira, addperson, addview, contractView, eventList, familyhints, first_carousel,
            found_people, homeWifi, home_rights, hometv, mapview, messagingList, nomore, person_added, profile,
            settingsView, shoppingList, super_rights, user_internet, user_rights;
    } hints;

    struct HomeTv {
        Text amino, noCurrent, title;
    } hometv;

    struct HomeWifi {
        Text wholewifi;
    } homewifi;

    struct Internet {
        Figure bonusBalance, extraBalance, limit;
        Text battery, familyUsage, header, mobile_internet, not_used, other, ownUsage, volume;
    } internet;

    struct Login {
        Text success;
    } login;

    struct Logout {
        Text prompt;
    } logout;

    struct Map {
        struct GpsError {
            Text content, no, ok, title, yes;
        } gpsError;
        // Two lines of heading, then the labels of a doubtful position's time and of its accuracy.
        struct Warning {
            Text heading1, heading2, subheading1, subheading2;
        } warning;
        Text add_name, choose_family, choose_icon, choose_name;
    } map;

    struct Messaging {
        Text add_item, title;
    } messaging;

    struct Profile {
        Text callToConfirm, callhere, enter_name, enter_number, errorOccured, my_profile, numberError, profile_sub, sms,
            toConfirm, usershipFailed;
    } profile;

    struct Referer {
        Text popuptitle, skip;
    } referer;

    struct Rights {
        // Both hold "{USER}".
        Text delete_rights_alert, delete_user;
        Text doings, header, map_internet;
    } rights;

    // The refusal in a rights request, which is shown in the language of the request.
    struct RightsAlert {
        struct Labels {
            Text read;
        } en, et, ru;
    } rights_alert;

    struct SearchFamily {
        Text contract_exists, contract_found, contract_notfound, noPersonalCode;
    } searchFamily;

    struct Settings {
        Text driectionstitle, eula, languagetitle, logouttitle, referertitle, title;
    } settings;

    struct Shopping {
        Text add_item, deleteall, title;
    } shopping;

    struct Terms {
        // The farewell after a refusal.
        struct Error {
            std::array<Text, 2> mainTitle;
            Text subTitle;
        } error;
        Text content, noagree, title, title_error;
    } terms;

    struct Tutorial {
        struct Page {
            Text heading, body;
        } intro;
        std::array<Page, 2> cards;
    } tutorial;
};

// Reads a translator's file. It fails on a key that is missing or unknown, and names the key.
Result<Translations> parseTranslations(std::string_view json);

} // namespace vosa::app
