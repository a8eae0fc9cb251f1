// Geofences, their crossings, and who wants to hear of those. A user sees, and changes, only that side of a
// fence which concerns the phones that the user may locate.
#include "gateway/api/routes.h"

#include <fmt/format.h>

namespace vosa::gateway {
namespace {

constexpr double kLargestRadius = 100000;
constexpr std::size_t kMostEvents = 200;

bool mayLocate(Family& family, const std::string& userId, const std::string& deviceId) {
    const Json* device = findBy(family["devices"], "id", deviceId);
    return device && levelOn(*device, userId) >= Level::Control;
}

Json fenceRecord(const Call& call, Json fence) {
    std::erase_if(fence.at("deviceIds").get_ref<Json::array_t&>(),
                  [&](const Json& id) { return !mayLocate(call.family, call.userId, id); });
    return fence;
}

// A fence without phones is not listed, but it is kept: the requests of one edit come in any order, and the next may
// give it a phone again.
Json fences(const Call& call) {
    Json list = Json::array();
    for (const Json& fence : call.family["geofences"]) {
        Json record = fenceRecord(call, fence);
        if (!record["deviceIds"].empty())
            list.push_back(record);
    }
    return list;
}

Json fenceFields(const Call& call) {
    const Body body = call.body();
    Json fields = Json::object();
    fields["name"] = body.text("name");
    fields["type"] = body.oneOf("type", {"home", "school", "shop", "training", "other", "other2"});
    fields["latitude"] = body.number("latitude", -90, 90);
    fields["longitude"] = body.number("longitude", -180, 180);
    if (body.has("radius"))
        fields["radius"] = body.number("radius", 1, kLargestRadius);
    fields["deviceIds"] = Json::array();
    for (const std::string& id : body.texts("deviceIds"))
        setListed(fields["deviceIds"], call.device(id, Level::Control).at("id"), true);
    return fields;
}

Json& pathFence(const Call& call) {
    return requireBy(call.family["geofences"], "id", call.params.at("fence"));
}

Json addFence(const Call& call) {
    Json fence = fenceFields(call);
    fence["id"] = call.family.newId("fence");
    return call.family["geofences"].emplace_back(fence);
}

Json updateFence(const Call& call) {
    Json& fence = pathFence(call);
    Json fields = fenceFields(call);
    if (fields["deviceIds"].empty() && !fence["deviceIds"].empty() && fenceRecord(call, fence)["deviceIds"].empty())
        throw Refusal{403, "The fence concerns none of your phones"};
    for (const Json& id : fence["deviceIds"]) {
        if (!mayLocate(call.family, call.userId, id))
            fields["deviceIds"].push_back(id);
    }
    fence.update(fields);
    return Json::array({fenceRecord(call, fence)});
}

template <bool applies>
Json setApplies(const Call& call) {
    Json& fence = pathFence(call);
    setListed(fence["deviceIds"], call.pathDevice("mobile", Level::Control).at("id"), applies);
    return fenceRecord(call, fence);
}

Json events(const Call& call) {
    Json list = Json::array();
    for (const Json& event : call.family["geofenceEvents"]) {
        if (mayLocate(call.family, call.userId, event.at("deviceId")))
            list.push_back(event);
    }
    return list;
}

Json settingRecord(const Json& setting) {
    return pick(setting, {"id", "geofenceId", "deviceId", "transitionType", "notify"});
}

Json settings(const Call& call) {
    Json list = Json::array();
    for (const Json& setting : call.family["geofenceSettings"]) {
        if (textOf(setting, "userId") == call.userId)
            list.push_back(settingRecord(setting));
    }
    return list;
}

// What an event and the settings about it have in common.
Json crossingOf(const Json& record) {
    return pick(record, {"geofenceId", "deviceId", "transitionType"});
}

Json changeSetting(const Call& call) {
    const Body body = call.body();
    Json given{{"userId", call.userId}};
    given["geofenceId"] = pathFence(call).at("id");
    given["deviceId"] = call.pathDevice("mobile", Level::Control).at("id");
    given["transitionType"] = body.oneOf("transitionType", {"entry", "exit"});
    given["notify"] = body.flag("notify");
    for (Json& setting : call.family["geofenceSettings"]) {
        if (textOf(setting, "userId") == call.userId && crossingOf(setting) == crossingOf(given)) {
            setting.update(given);
            return settingRecord(setting);
        }
    }
    given["id"] = call.family.newId("setting");
    return settingRecord(call.family["geofenceSettings"].emplace_back(given));
}

Words crossingAlert(const std::string& who, const std::string& place, const Json& event) {
    if (textOf(event, "transitionType") == "entry") {
        return {fmt::format("{} jõudis kohale: {}", who, place), fmt::format("{} arrived at {}", who, place),
                fmt::format("{}: прибытие в «{}»", who, place)};
    }
    return {fmt::format("{} lahkus: {}", who, place), fmt::format("{} left {}", who, place),
            fmt::format("{}: выход из «{}»", who, place)};
}

void announce(Family& family, const Json& phone, const Json& fence, const Json& event) {
    const Json details{{"view", {{"type", "geofence"}, {"objectId", phone.at("id")}}}};
    for (const Json& setting : family["geofenceSettings"]) {
        const std::string userId = setting.at("userId");
        if (setting.value("notify", false) && crossingOf(setting) == crossingOf(event) &&
            levelOn(phone, userId) >= Level::Control)
            family.notify(family.account(userId), crossingAlert(nameFor(phone, userId), fence.at("name"), event),
                          details);
    }
}

Json reportCrossing(const Call& call) {
    const Body body = call.body();
    const Json& phone = call.provenPhone(body.text("deviceId"), body.text("hash"));
    const Json& fence = pathFence(call);
    if (!listHas(fence.at("deviceIds"), phone.at("id")))
        throw Refusal{404, "The fence does not apply to the phone"};
    Json event{{"geofenceId", fence.at("id")}, {"deviceId", phone.at("id")}};
    event["transitionType"] = body.oneOf("transitionType", {"entry", "exit"});
    event["transitionTime"] = body.time("transitionTime");

    // A phone that missed the reply sends the same crossing again.
    Json& events = call.family["geofenceEvents"];
    if (std::find(events.begin(), events.end(), event) != events.end())
        return event;
    events.push_back(event);
    if (events.size() > kMostEvents)
        events.erase(0);
    announce(call.family, phone, fence, event);
    return event;
}

} // namespace

Routes geofenceRoutes() {
    return {
        {"GET /api/geofences", fences},
        {"POST /api/geofences", addFence},
        {"PUT /api/geofences/{fence}", updateFence},
        {"POST /api/geofences/{fence}/devices/{device}", setApplies<true>},
        {"DELETE /api/geofences/{fence}/devices/{device}", setApplies<false>},
        {"POST /api/geofences/{fence}/devices/{device}/settings", changeSetting},
        {"GET /api/geofences/events", events},
        {"GET /api/geofences/settings", settings},
        {"POST /api/public/geofences/{fence}/events", reportCrossing},
    };
}

} // namespace vosa::gateway
