// The family's shopping list, events and message board. Shopping items and messages are kept newest first.
#include "gateway/api/routes.h"

#include <fmt/format.h>

namespace vosa::gateway {
namespace {

constexpr int kDefaultPage = 15;

struct Topic {
    const char* view;
    const char* setting;
};

constexpr Topic kShopping{"shopping", "shopping_update_notify"};
// The app knows this view by just this spelling.
constexpr Topic kReminders{"remainder", "reminder_update_notify"};
constexpr Topic kNotices{"notice", "notice_update_notify"};

// Tells the other members who want to know. The sentence has places for the author and the item's text.
void announce(const Call& call, const Topic& topic, const Words& sentence, const Json& item) {
    const std::string name = textOf(call.me(), "name");
    const auto fill = [&](const std::string& text) {
        return fmt::format(fmt::runtime(text), name.substr(0, name.find(' ')), textOf(item, "content"));
    };
    const Words alert{fill(sentence.et), fill(sentence.en), fill(sentence.ru)};
    const Json details{{"view", {{"type", topic.view}, {"objectId", item.at("id")}}}};
    for (const Json& account : call.family["accounts"]) {
        if (textOf(account, "id") != call.userId &&
            account.value("settings", Json::object()).value(topic.setting, Json()) != Json(false))
            call.family.notify(account, alert, details);
    }
}

Json newItem(const Call& call, std::string_view kind, Json fields) {
    fields["id"] = call.family.newId(kind);
    fields["createdAt"] = toEpochMs(call.now);
    fields["createdBy"] = call.userId;
    return fields;
}

void prepend(Json& list, const Json& item) {
    list.insert(list.begin(), item);
}

Json removeItem(const Call& call, const char* list) {
    const Json removed = requireBy(call.family[list], "id", call.params.at("id"));
    eraseBy(call.family[list], "id", call.params.at("id"));
    return removed;
}

Json shopping(const Call& call) {
    return call.family["shopping"];
}

Json addShopping(const Call& call) {
    const std::string content = call.body().filledText("content");
    const Json item = newItem(call, "item", {{"content", content}, {"status", "UNDONE"}});
    prepend(call.family["shopping"], item);
    announce(call, kShopping,
             {"{} lisas ostunimekirja: {}", "{} added {} to the shopping list", "{}: в список покупок добавлено «{}»"},
             item);
    return item;
}

Json updateShopping(const Call& call) {
    const Body body = call.body();
    Json& item = requireBy(call.family["shopping"], "id", body.text("id"));
    const std::string content = body.filledText("content");
    const std::string status = body.oneOf("status", {"DONE", "UNDONE"});
    if (status == "UNDONE")
        item.erase("modifiedBy");
    else
        item.emplace("modifiedBy", call.userId);
    item.update({{"content", content}, {"status", status}, {"modifiedAt", toEpochMs(call.now)}});
    return shopping(call);
}

Json removeShopping(const Call& call) {
    return removeItem(call, "shopping");
}

Json removeShopped(const Call& call) {
    eraseBy(call.family["shopping"], "status", "DONE");
    return shopping(call);
}

Json reminders(const Call& call) {
    return call.family["reminders"];
}

Json reminderFields(const Body& body) {
    Json fields = Json::object();
    fields["content"] = body.filledText("content");
    fields["startDate"] = body.time("startDate");
    fields["remindAt"] = body.has("remindAt") ? body.time("remindAt") : 0;
    return fields;
}

Json addReminder(const Call& call) {
    const Json item = newItem(call, "event", reminderFields(call.body()));
    call.family["reminders"].push_back(item);
    announce(call, kReminders, {"{} lisas sündmuse: {}", "{} added an event: {}", "{}: новое событие «{}»"}, item);
    return item;
}

Json updateReminder(const Call& call) {
    Json& item = requireBy(call.family["reminders"], "id", call.params.at("id"));
    item.update(reminderFields(call.body()));
    announce(call, kReminders, {"{} muutis sündmust: {}", "{} changed an event: {}", "{}: изменено событие «{}»"},
             item);
    return item;
}

Json removeReminder(const Call& call) {
    return removeItem(call, "reminders");
}

// The state keeps the readers' device ids; the app gets a receipt for each.
Json noticeRecord(const Json& notice) {
    Json record = pick(notice, {"id", "content", "createdAt", "createdBy"});
    record["messageLogs"] = Json::array();
    for (const Json& deviceId : notice.value("readBy", Json::array()))
        record["messageLogs"].push_back({{"deviceId", deviceId}, {"status", "READ"}});
    return record;
}

Json notices(const Call& call) {
    const Json& all = call.family["notices"];
    const std::size_t offset = queryNumber(call.request, "offset", 0);
    const std::size_t end = std::min(all.size(), offset + queryNumber(call.request, "limit", kDefaultPage));
    Json page = Json::array();
    for (std::size_t i = offset; i < end; ++i)
        page.push_back(noticeRecord(all[i]));
    return page;
}

Json addNotice(const Call& call) {
    const std::string content = call.body().filledText("content");
    const Json item = newItem(call, "notice", {{"content", content}});
    prepend(call.family["notices"], item);
    announce(call, kNotices, {"{}: {}", "{}: {}", "{}: {}"}, item);
    return noticeRecord(item);
}

// The body is the bare id.
Json markRead(const Call& call) {
    Json& notice = requireBy(call.family["notices"], "id", call.request.body);
    const Json* phone = call.family.phoneOf(call.userId);
    if (!phone)
        throw Refusal{403, "The account has no phone"};
    setListed(notice["readBy"], phone->at("id"), true);
    return noticeRecord(notice);
}

} // namespace

Routes doingsRoutes() {
    return {
        {"GET /api/dashboard/shoppingLists", shopping},
        {"POST /api/dashboard/shoppingLists", addShopping},
        {"PUT /api/dashboard/shoppingLists", updateShopping},
        {"DELETE /api/dashboard/shoppingLists/{id}", removeShopping},
        {"DELETE /api/dashboard/shoppingLists/shopped", removeShopped},
        {"GET /api/dashboard/reminders", reminders},
        {"POST /api/dashboard/reminders", addReminder},
        {"PUT /api/dashboard/reminders/{id}", updateReminder},
        {"DELETE /api/dashboard/reminders/{id}", removeReminder},
        {"GET /api/dashboard/notices", notices},
        {"POST /api/dashboard/notices", addNotice},
        {"POST /api/dashboard/notices/messageLog", markRead},
    };
}

} // namespace vosa::gateway
