#pragma once

#include "data/records/doings.h"
#include "data/records/home.h"
#include "data/records/person.h"

namespace vosa::data {

struct StoreInfo final : Record {
    Maybe<std::string> ident;
    Maybe<Id> me;            // my user id, in the users store
    Maybe<std::string> hash; // my device's, as the background service last got it

    std::span<const Field> fields() const override;
};

struct UsersDocument final : Record {
    Ref<StoreInfo> info;
    Maybe<List<Person>> items;

    std::span<const Field> fields() const override;
};

struct HomesDocument final : Record {
    Ref<StoreInfo> info;
    Maybe<List<Home>> items;

    std::span<const Field> fields() const override;
};

// The longest channel list that any box has had.
struct ChannelsDocument final : Record {
    Ref<StoreInfo> info;
    Maybe<List<Channel>> items;

    std::span<const Field> fields() const override;
};

struct GeofencesDocument final : Record {
    Maybe<List<Geofence>> items;

    std::span<const Field> fields() const override;
};

struct ShoppingList final : Record {
    Maybe<List<ShoppingItem>> items;

    std::span<const Field> fields() const override;
};

struct EventList final : Record {
    Maybe<List<EventItem>> items;

    std::span<const Field> fields() const override;
};

struct MessageList final : Record {
    Maybe<List<MessageItem>> items; // newest first

    std::span<const Field> fields() const override;
};

struct DoingsDocument final : Record {
    Ref<StoreInfo> info;
    Ref<ShoppingList> shopping_list;
    Ref<EventList> events_list;
    Ref<MessageList> messaging_list;

    std::span<const Field> fields() const override;
};

struct MetricsConfig final : Record {
    Maybe<double> ping_timer_interval;
    Maybe<double> poll_timer_interval;
    Maybe<double> location_significant_distance;
    Maybe<double> battery_level_threshold;

    std::span<const Field> fields() const override;
};

struct PositioningConfig final : Record {
    Maybe<double> location_update_interval;
    Maybe<double> location_fastest_interval;
    Maybe<double> max_accepted_accuracy;
    Maybe<double> max_accepted_acceleration;
    Maybe<double> max_accepted_drift_distance;
    Maybe<double> max_accepted_location_age;
    Maybe<double> max_accepted_fixing_time;

    std::span<const Field> fields() const override;
};

// What the gateway wants of the background service.
struct PublicSettings final : Record {
    Ref<MetricsConfig> metrics;
    Ref<PositioningConfig> positioning;

    std::span<const Field> fields() const override;
};

// Where to come back to if the system ends the process while one of its pickers is open.
struct LastScreen final : Record {
    Maybe<std::string> name; // "gallery", "homegallery" or "addnewuser"
    Ref<OpenRecord> data;

    std::span<const Field> fields() const override;
};

struct SettingsDocument final : Record {
    Ref<StoreInfo> info;
    Maybe<std::string> language; // "est", "eng" or "rus"
    Maybe<std::string> appVersion;
    Ref<PublicSettings> config;
    Ref<LastScreen> lastScreen;
    Maybe<bool> tutorialDone;
    Maybe<bool> profileDone;
    Maybe<bool> familySearchDone;
    Maybe<bool> showHints;
    Ref<OpenRecord> hints;         // how often each text has been shown
    Maybe<std::string> authCookie; // only as earlier versions left it

    std::span<const Field> fields() const override;
};

} // namespace vosa::data
