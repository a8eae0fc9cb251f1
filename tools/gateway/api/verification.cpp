// Proving that a phone number is the user's. No call or SMS is made here: it confirms itself after a while.
#include "gateway/api/routes.h"
#include "gateway/net/certificates.h"

namespace vosa::gateway {
namespace {

// Added to the time of the request to give "confirmsAt". Until then checkRequest keeps answering
// "pending".
constexpr Milliseconds kTimeToConfirm = 4s;
constexpr const char* kNumberToCall = "+372 600 0000";
constexpr int kSecondsToCall = 60;

Json requestRecord(const Json& request) {
    Json record = pick(request, {"id", "status"});
    // push_back turns the missing "validOptions" into an array. The options are added whatever the
    // status is.
    record["validOptions"].push_back({{"callAuthMsisdn", kNumberToCall}, {"callAuthTimeout", kSecondsToCall}});
    return record;
}

// Only records the request, and the phone is not bound before settleVerifications concludes it.
// These requests share an array with those for rights, and "confirmsAt" is what tells them apart.
Json requestUsership(const Call& call) {
    const Json& phone = call.pathDevice("mobile", Level::Read);
    return requestRecord(
        call.family["permissionRequests"].emplace_back(Json{{"id", call.family.newId("request")},
                                                            {"userId", call.userId},
                                                            {"deviceId", phone.at("id")},
                                                            {"status", "pending"},
                                                            {"confirmsAt", toEpochMs(call.now + kTimeToConfirm)}}));
}

Json checkRequest(const Call& call) {
    const Json& request = requireBy(call.family["permissionRequests"], "id", call.params.at("id"));
    if (textOf(request, "userId") != call.userId)
        throw Refusal{403, "The request is somebody else's"};
    return requestRecord(request);
}

// The others see the newcomer's phone, and the newcomer gets the rights that the account's `welcome` lists.
void joinFamily(Family& family, Json& phone, const std::string& userId) {
    // An account without "welcome" gets an empty object, so nothing is shared in either direction.
    // The copy has a name because items() refers to it for the whole loop.
    const Json welcome = family.account(userId).value("welcome", Json::object());
    for (const auto& [deviceId, level] : welcome.items()) {
        Json* device = findBy(family["devices"], "id", deviceId);
        if (!device)
            continue;
        // The higher level wins, so joining never lowers a right: a welcome of "read" leaves an
        // existing Control as it is. In return, the user of that device gets at least Read on the
        // new phone.
        setLevel(*device, userId, std::max(levelNamed(level), levelOn(*device, userId)));
        if (const std::string member = textOf(*device, "userId"); !member.empty())
            setLevel(phone, member, std::max(Level::Read, levelOn(phone, member)));
    }
}

void bindPhone(Family& family, Json& phone, const std::string& userId) {
    // A user has one phone at a time. The former one loses its user, the hash with which it
    // reported, and this user's right. Verifying the same phone again skips this, so it is not
    // stripped of its own hash.
    if (Json* former = family.phoneOf(userId); former && former != &phone) {
        former->erase("userId");
        former->erase("hash");
        (*former)["rights"].erase(userId);
    }
    phone["userId"] = userId;
    phone["name"] = nameFor(phone, userId);
    // emplace keeps a hash that is already there, so a phone verified twice can go on reporting
    // under the same address.
    phone.emplace("hash", makeSecret());
    const std::string productId = phone.at("productId");
    // This has to come before the level is set. On a number with no product the user becomes the
    // owner here, and so gets Own below. If the product belongs to somebody else, the user gets
    // Write.
    if (!findBy(family["products"], "productId", productId))
        family["products"].push_back({{"productId", productId}, {"type", "mobile"}, {"ownerId", userId}});
    setLevel(phone, userId, family.owns(userId, productId) ? Level::Own : Level::Write);
    joinFamily(family, phone, userId);
}

std::string conclude(Family& family, const Json& request) {
    const std::string userId = request.at("userId");
    Json* phone = findBy(family["devices"], "id", request.at("deviceId"));
    // The device and the right are looked up again, since either may have gone between the request
    // and now.
    if (!phone || levelOn(*phone, userId) == Level::None)
        return "failed";
    // The default makes a phone without a user pass, as does one that is already this user's. Only
    // somebody else's phone is a mismatch.
    if (phone->value("userId", userId) != userId)
        return "msisdnMismatch";
    bindPhone(family, *phone, userId);
    return "success";
}

} // namespace

void settleVerifications(Family& family, Timestamp now) {
    for (Json& request : family["permissionRequests"]) {
        // Requests for rights have no "confirmsAt" and are passed over. The new status is never
        // "pending", so each verification is concluded once.
        if (request.contains("confirmsAt") && textOf(request, "status") == "pending" &&
            fromEpochMs(request["confirmsAt"]) <= now)
            request["status"] = conclude(family, request);
    }
}

Routes verificationRoutes() {
    return {
        {"POST /api/devices/{device}/requestUsership", requestUsership},
        {"GET /api/permissionRequests/{id}", checkRequest},
    };
}

} // namespace vosa::gateway
