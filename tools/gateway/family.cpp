/*
 * Finds and changes records in the gateway's JSON document. Accounts, products and devices are
 * lists whose records refer to each other by id, while sessions, installations and waiting pushes
 * are objects keyed by token or installation. A user's level and own name for a device are kept in
 * tables within the device's record. Look-ups hand out pointers and references into the document,
 * which hold only until the list in question gains or loses a record.
 */
#include "gateway/family.h"

#include "gateway/net/certificates.h"
#include "gateway/net/http.h"

#include <fmt/format.h>

namespace vosa::gateway {
namespace {

// Indexed by Level, so the order must match the enum. These texts are also what the document
// stores.
constexpr std::array<std::string_view, 5> kLevelNames{"", "read", "control", "write", "own"};

// A phone that stays away loses its oldest pushes.
constexpr std::size_t kMostWaitingPushes = 100;

std::string entryFor(const Json& device, const char* table, const std::string& userId) {
    return device.contains(table) ? textOf(device[table], userId.c_str()) : "";
}

} // namespace

std::string nameOf(Level level) {
    return std::string(kLevelNames[static_cast<std::size_t>(level)]);
}

// An unknown text gives None, and so does a missing right, which arrives here as an empty text.
// "write" is found at 3, which is Level::Write.
Level levelNamed(const std::string& name) {
    const auto* found = std::ranges::find(kLevelNames, name);
    return found == kLevelNames.end() ? Level::None : static_cast<Level>(found - kLevelNames.begin());
}

const std::string& Words::in(const std::string& language) const {
    // Estonian serves any language other than the two tested, including an empty one.
    return language == "en" ? en : language == "ru" ? ru : et;
}

std::string textOf(const Json& record, const char* key) {
    const auto found = record.find(key);
    // A value of another type, such as null or a number, counts as missing.
    return found != record.end() && found->is_string() ? found->get<std::string>() : "";
}

Json pick(const Json& record, std::initializer_list<const char*> keys) {
    // Starts as an object, so that with no matches the result is {} and not null.
    Json picked = Json::object();
    for (const char* key : keys) {
        if (record.contains(key))
            picked[key] = record[key];
    }
    return picked;
}

Json* findBy(Json& list, const char* key, const std::string& value) {
    for (Json& record : list) {
        // textOf() gives an empty text for a missing key, so without the first test an empty value
        // would match records that lack the key.
        if (!value.empty() && textOf(record, key) == value)
            return &record;
    }
    return nullptr;
}

Json& requireBy(Json& list, const char* key, const std::string& value) {
    Json* record = findBy(list, key, value);
    if (!record)
        throw Refusal{404, fmt::format("Nothing has that {}", key)};
    return *record;
}

void eraseBy(Json& list, const char* key, const std::string& value) {
    // Removes all matches, where findBy() stops at the first.
    std::erase_if(list.get_ref<Json::array_t&>(), [&](const Json& record) { return textOf(record, key) == value; });
}

bool listHas(const Json& list, const std::string& text) {
    return std::find(list.begin(), list.end(), Json(text)) != list.end();
}

void setListed(Json& list, const std::string& text, bool listed) {
    if (!listed)
        std::erase(list.get_ref<Json::array_t&>(), Json(text));
    else if (!listHas(list, text))
        list.push_back(text);
}

Level levelOn(const Json& device, const std::string& userId) {
    return levelNamed(entryFor(device, "rights", userId));
}

void setLevel(Json& device, const std::string& userId, Level level) {
    // Creates the table and the entry if they are missing. None is stored as an empty text, which
    // levelOn() reads back as None.
    device["rights"][userId] = nameOf(level);
}

std::string permissionId(const Json& device, const std::string& userId) {
    return textOf(device, "id") + '~' + userId;
}

std::string nameFor(const Json& device, const std::string& userId) {
    const std::string given = entryFor(device, "names", userId);
    return given.empty() ? textOf(device, "name") : given;
}

Json deviceRecord(const Json& device, const std::string& userId) {
    Json record = pick(device, {"id", "type", "identifier", "userId"});
    record["group"]["productId"] = device.at("productId");
    record["permission"] = {{"id", permissionId(device, userId)},
                            {"type", nameOf(levelOn(device, userId))},
                            {"name", nameFor(device, userId)}};
    // The hash goes only to the user whose id the device itself bears; others who may see the
    // device get the record without it.
    if (textOf(device, "userId") == userId)
        record["hash"] = device.at("hash");
    return record;
}

std::string Family::newId(std::string_view kind) {
    // One counter serves all kinds, so after "a-7" comes "b-8". It is part of the state, so
    // numbers are not reused when a saved state is loaded.
    const int number = state_["lastId"].get<int>() + 1;
    state_["lastId"] = number;
    return fmt::format("{}-{}", kind, number);
}

// Goes from product to owner's account; if either is missing, the answer is no. An unknown user is
// refused with 404 by account().
bool Family::owns(const std::string& userId, const std::string& productId) {
    const Json* product = findBy(state_["products"], "productId", productId);
    const Json* owner = product ? findBy(state_["accounts"], "id", textOf(*product, "ownerId")) : nullptr;
    if (!owner)
        return false;
    const std::string proved = textOf(account(userId), "personalCode");
    // Two accounts without a code would both give an empty text and seem equal, hence the test for
    // a proved one.
    return textOf(*owner, "id") == userId || (!proved.empty() && proved == textOf(*owner, "identity"));
}

// The pointers lead into the device list: do not add or erase devices while using them.
std::vector<Json*> Family::devicesOf(const std::string& productId) {
    std::vector<Json*> devices;
    for (Json& device : state_["devices"]) {
        if (textOf(device, "productId") == productId)
            devices.push_back(&device);
    }
    return devices;
}

std::string Family::openSession(Json session) {
    const std::string token = makeSecret();
    state_["sessions"][token] = std::move(session);
    return token;
}

void Family::notify(const Json& account, const Words& alert, const Json& details) {
    Json payload{{"alert", alert.in(textOf(account, "language"))}, {"push_hash", makeSecret()}, {"details", details}};
    payload["details"]["language"] = account.value("language", "et");
    // The keys are installations and the values user ids, so one user may have several phones.
    // Each gets its own copy of the payload, with the same push_hash.
    for (const auto& [installationId, userId] : state_["installations"].items()) {
        if (userId == account.at("id"))
            queuePush(installationId, payload);
    }
}

void Family::queuePush(const std::string& installationId, Json payload) {
    // The first push for an installation creates its queue: a missing entry starts as null, and
    // push_back turns that into an array.
    Json& waiting = state_["pushes"][installationId];
    waiting.push_back(std::move(payload));
    if (waiting.size() > kMostWaitingPushes)
        waiting.erase(0);
}

} // namespace vosa::gateway
