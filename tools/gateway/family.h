// All that the gateway knows, as one JSON document, with the look-ups and rules that its topics share.
// Used under the service's lock.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace vosa::gateway {

using Json = nlohmann::json;

// What a user may do with a device, in rising order. With None the user does not see it.
enum class Level { None, Read, Control, Write, Own };

std::string nameOf(Level level);
Level levelNamed(const std::string& name);

// One text in the app's three languages.
struct Words {
    std::string et;
    std::string en;
    std::string ru;

    const std::string& in(const std::string& language) const;
};

// The record's text under this key, or an empty one.
std::string textOf(const Json& record, const char* key);

// A copy of those of the named members that the record has.
Json pick(const Json& record, std::initializer_list<const char*> keys);

Json* findBy(Json& list, const char* key, const std::string& value);

// The same, for a record that the request names: refuses with 404 if there is none.
Json& requireBy(Json& list, const char* key, const std::string& value);

void eraseBy(Json& list, const char* key, const std::string& value);

// For a list of texts that holds each at most once.
bool listHas(const Json& list, const std::string& text);
void setListed(Json& list, const std::string& text, bool listed);

Level levelOn(const Json& device, const std::string& userId);
void setLevel(Json& device, const std::string& userId, Level level);
std::string permissionId(const Json& device, const std::string& userId);

// The name that this user gave the device, or else the one it came with.
std::string nameFor(const Json& device, const std::string& userId);

// The device as the app gets it.
Json deviceRecord(const Json& device, const std::string& userId);

class Family {
public:
    explicit Family(Json state) : state_(std::move(state)) {}

    Json& state() { return state_; }
    Json& operator[](const char* key) { return state_.at(key); }

    std::string newId(std::string_view kind);

    Json& account(const std::string& userId) { return requireBy(state_["accounts"], "id", userId); }
    Json* phoneOf(const std::string& userId) { return findBy(state_["devices"], "userId", userId); }

    // Whether the contract is the user's: by account, or by a personal code that the user has proved.
    bool owns(const std::string& userId, const std::string& productId);

    // A phone by itself; a router with its set-top boxes.
    std::vector<Json*> devicesOf(const std::string& productId);

    // Keeps the session and gives its token.
    std::string openSession(Json session);

    // Sends a push, in the user's language, to every phone that the user has registered.
    void notify(const Json& account, const Words& alert, const Json& details);
    void queuePush(const std::string& installationId, Json payload);

private:
    Json state_;
};

} // namespace vosa::gateway
