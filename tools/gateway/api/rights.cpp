// Asking for rights, granting them and changing them. A level on a router holds for its set-top boxes too.
#include "gateway/api/routes.h"
#include "gateway/net/certificates.h"

#include <fmt/format.h>

namespace vosa::gateway {
namespace {

// Two people can be in charge of one device: its user, and the owner of the contract that it
// belongs to.
bool isInCharge(const Call& call, const Json& device) {
    return textOf(device, "userId") == call.userId || call.family.owns(call.userId, device.at("productId"));
}

// Two kinds of right are fixed: the level Own, and whatever level the device's own user has. Since
// grant() checks this for each device, neither an accepted request nor a changed permission can
// lower them.
bool isWritable(const Json& device, const std::string& holderId) {
    return levelOn(device, holderId) != Level::Own && textOf(device, "userId") != holderId;
}

// Covers every device of the product, which is how a level reaches a router and its boxes
// together. It changes levels but does not introduce them: if the holder has Read on the router
// and None on one box, granting Write raises the router and passes over that box.
void grant(Family& family, const std::string& productId, const std::string& holderId, Level level) {
    for (Json* device : family.devicesOf(productId)) {
        if (levelOn(*device, holderId) != Level::None && isWritable(*device, holderId))
            setLevel(*device, holderId, level);
    }
}

// Mixes two points of view: the name and "deviceOwned" are the caller's, while the level and
// whether it is writable are the holder's.
Json permissionEntry(const Call& call, const Json& device, const std::string& holderId) {
    Json entry{{"id", permissionId(device, holderId)},
               {"deviceId", device.at("id")},
               {"deviceType", device.at("type")},
               {"deviceOwned", call.family.owns(call.userId, device.at("productId"))},
               {"groupName", nameFor(device, call.userId)},
               {"permissionUserId", holderId},
               {"permissionSubjectName", textOf(call.family.account(holderId), "name")},
               {"permissionType", nameOf(levelOn(device, holderId))},
               {"permissionWritable", isWritable(device, holderId)}};
    // A set-top box repeats its id and level in a nested object, so both must already be in the
    // entry. Other types must have an "identifier", or at() throws.
    if (textOf(device, "type") == "stb")
        entry["permission"] = {{"id", entry["id"]}, {"type", entry["permissionType"]}};
    else
        entry["deviceIdentifier"] = device.at("identifier");
    return entry;
}

Json permissions(const Call& call) {
    Json list = Json::array();
    for (const Json& device : call.family["devices"]) {
        // The device is const here, and operator[] on a const Json requires the key to exist, so
        // contains() has to come first.
        if (!device.contains("rights") || !isInCharge(call, device))
            continue;
        for (const auto& right : device["rights"].items()) {
            // The caller's own right is not listed, only those of others.
            if (right.key() != call.userId)
                list.push_back(permissionEntry(call, device, right.key()));
        }
    }
    return list;
}

Json changePermission(const Call& call) {
    const std::string& id = call.params.at("id");
    // The id is the device and the holder joined by '~': "router1~u2" stands for the holder u2 on
    // router1. Without a '~', find returns npos, npos + 1 wraps round to 0, and both parts are the
    // whole id.
    const auto separator = id.find('~');
    const Json& device = requireBy(call.family["devices"], "id", id.substr(0, separator));
    const std::string holderId = id.substr(separator + 1);
    if (levelOn(device, holderId) == Level::None)
        throw Refusal{404, "No such permission"};
    if (!isInCharge(call, device) || !isWritable(device, holderId))
        throw Refusal{403, "This permission is not yours to change"};
    // Own is not on the list, so it cannot be handed out here, and neither can None, so a right
    // cannot be withdrawn this way.
    const Level level = levelNamed(call.body().oneOf("permissionType", {"read", "control", "write"}));
    grant(call.family, device.at("productId"), holderId, level);
    // grant() changed the stored device that this reference points to, so the entry shows the new
    // level.
    return permissionEntry(call, device, holderId);
}

// The phone's user, or else the contract's owner. A number that nobody here uses has neither.
const Json* approverOf(Family& family, const Json& device) {
    // The pointer leads into the family's accounts. It is null if the product is not listed, or if
    // no account has its owner's id, and callers have to test for that.
    if (device.contains("userId"))
        return &family.account(device["userId"]);
    const Json* product = findBy(family["products"], "productId", device.at("productId"));
    return product ? findBy(family["accounts"], "id", textOf(*product, "ownerId")) : nullptr;
}

void askApprover(const Call& call, const Json& approver, const Json& device, const std::string& token) {
    // Both buttons carry the same token and differ in "value". The app gets {"control": {"label":
    // ..., "token": ..., "value": "control"}}, and acceptRequest takes that token and value back.
    // A button with a new level would need adding to its oneOf list too.
    const auto button = [&](const char* level, const Words& label) {
        return Json{{level, {{"label", label.in(textOf(approver, "language"))}, {"token", token}, {"value", level}}}};
    };
    Json details{{"view", {{"type", "permission"}, {"objectId", device.at("id")}}}};
    details["buttons"].push_back(button("control", {"Luba vaadata", "Allow viewing", "Разрешить просмотр"}));
    details["buttons"].push_back(button("write", {"Luba hallata", "Allow managing", "Разрешить управление"}));
    if (textOf(device, "type") == "mobile")
        details["user"] = call.userId;

    const std::string who = textOf(call.me(), "name");
    // The device goes by the name that the approver has for it, which may differ from the asker's.
    const std::string what = nameFor(device, approver.at("id"));
    call.family.notify(approver,
                       {.et = fmt::format("{} küsib õigusi:\n{}", who, what),
                        .en = fmt::format("{} asks for rights to:\n{}", who, what),
                        .ru = fmt::format("{} запрашивает права:\n{}", who, what)},
                       details);
}

// A request is recorded even if nobody can be asked, or if the caller's level is one that cannot
// be changed. It then has no token, so acceptRequest cannot find it and it stays "pending". The
// caller gets the same two fields either way.
Json requestRights(const Call& call, const Json& device) {
    Json request{{"id", call.family.newId("request")},
                 {"userId", call.userId},
                 {"productId", device.at("productId")},
                 {"status", "pending"}};
    const Json* approver = approverOf(call.family, device);
    if (approver && isWritable(device, call.userId)) {
        request["approverId"] = approver->at("id");
        request["token"] = makeSecret();
        askApprover(call, *approver, device, request["token"]);
    }
    // The stored request may hold the token that grants the rights, so only the id and the status
    // go back to the asker.
    return pick(call.family["permissionRequests"].emplace_back(request), {"id", "status"});
}

Json requestDeviceRights(const Call& call) {
    return requestRights(call, call.device(call.params.at("device"), Level::Read));
}

Json requestProductRights(const Call& call) {
    const Json& device = requireBy(call.family["devices"], "productId", call.params.at("product"));
    // The search by product checks no rights. The call to device() does that, for the device
    // found.
    return requestRights(call, call.device(device.at("id"), Level::Read));
}

Json acceptRequest(const Call& call) {
    const Body body = call.body();
    const Level level = levelNamed(body.oneOf("value", {"control", "write"}));
    Json* request = findBy(call.family["permissionRequests"], "token", body.text("token"));
    // The token alone is not enough: the signed-on user must be the approver that requestRights
    // wrote down. An unknown token and another person's get the same answer.
    if (!request || textOf(*request, "approverId") != call.userId)
        throw Refusal{403, "The token is used up or somebody else's"};
    grant(call.family, request->at("productId"), request->at("userId"), level);
    // Erasing the token makes it good for one use. It goes after the grant, so if granting throws,
    // the approver can still try again.
    request->erase("token");
    (*request)["status"] = "success";
    return pick(*request, {"id", "status"});
}

} // namespace

Routes rightsRoutes() {
    return {
        {"GET /api/devices/permissions", permissions},
        {"PUT /api/devices/permissions/{id}", changePermission},
        {"POST /api/devices/{device}/requestPermission", requestDeviceRights},
        {"POST /api/products/{product}/requestPermission", requestProductRights},
        {"POST /api/permissionRequests/accept", acceptRequest},
    };
}

} // namespace vosa::gateway
