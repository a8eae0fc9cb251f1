// The devices that a user sees, and the contracts (products) through which more are found.
#include "gateway/api/routes.h"

namespace vosa::gateway {
namespace {

constexpr std::size_t kShortestNumber = 7;
constexpr std::size_t kLongestLocalNumber = 8;
constexpr std::size_t kLongestNumber = 15;
constexpr const char* kCountryCode = "372";

// Digits only, the country code first.
std::string normalNumber(std::string number) {
    std::erase_if(number, [](char c) { return std::string_view("+-(). ").find(c) != std::string_view::npos; });
    if (number.find_first_not_of("0123456789") != std::string::npos || number.size() < kShortestNumber ||
        number.size() > kLongestNumber)
        throw Refusal{400, "'identifier' is not a phone number"};
    return number.size() <= kLongestLocalNumber ? kCountryCode + number : number;
}

// Whoever adds a device may see it; only its owner gets more without asking.
void admit(const Call& call, Json& device) {
    const Level level = call.family.owns(call.userId, device.at("productId")) ? Level::Own : Level::Read;
    setLevel(device, call.userId, std::max(level, levelOn(device, call.userId)));
}

Json devices(const Call& call) {
    Json list = Json::array();
    for (const Json& device : call.family["devices"]) {
        if (levelOn(device, call.userId) != Level::None)
            list.push_back(deviceRecord(device, call.userId));
    }
    return list;
}

Json& phoneWithNumber(Family& family, const std::string& number) {
    if (Json* known = findBy(family["devices"], "identifier", number))
        return *known;
    return family["devices"].emplace_back(Json{{"id", family.newId("phone")},
                                               {"type", "mobile"},
                                               {"identifier", number},
                                               {"productId", family.newId("mobile")},
                                               {"name", number},
                                               {"usage", family["starterUsage"]}});
}

Json addDevice(const Call& call) {
    const Body body = call.body();
    body.oneOf("type", {"mobile"});
    const std::string name = body.has("name") ? body.text("name") : "";
    Json& phone = phoneWithNumber(call.family, normalNumber(body.text("identifier")));
    admit(call, phone);
    if (!name.empty())
        phone["names"][call.userId] = name;
    return deviceRecord(phone, call.userId);
}

Json renameDevice(const Call& call) {
    Json& device = call.device(call.params.at("device"), Level::Read);
    const std::string name = call.body().filledText("name");
    device["names"][call.userId] = name;
    return deviceRecord(device, call.userId);
}

// The device stays for the others; the caller gives up every tie to it.
Json removeDevice(const Call& call) {
    Json& device = call.device(call.params.at("device"), Level::Read);
    device["rights"].erase(call.userId);
    if (device.contains("names"))
        device["names"].erase(call.userId);
    if (textOf(device, "userId") == call.userId) {
        device.erase("userId");
        device.erase("hash");
    }
    return done();
}

Json setDetails(const Call& call) {
    Json& phone = call.pathDevice("mobile", Level::Read);
    if (textOf(phone, "userId") != call.userId)
        throw Refusal{403, "The phone is somebody else's"};
    const Body body = call.body();
    const std::string model = body.text("deviceModel");
    const std::string system = body.text("deviceOSType");
    phone["details"] = {{"deviceModel", model}, {"deviceOSType", system}};
    return done();
}

bool isOnLine(const Call& call, const std::string& productId) {
    return textOf(call.me(), "network") == productId;
}

// The devices come without ids: the app is to register them.
Json productRecord(const Call& call, const Json& product) {
    const std::string productId = product.at("productId");
    const auto devices = call.family.devicesOf(productId);
    const bool isNew =
        std::ranges::all_of(devices, [&](const Json* device) { return levelOn(*device, call.userId) == Level::None; });

    Json record = pick(product, {"productId", "type", "address", "name"});
    record["owned"] = call.family.owns(call.userId, productId);
    record["new"] = isNew;
    record["contactInfoAvailable"] = product.value("contactInfoAvailable", true);
    record["devices"] = Json::array();
    if (isOnLine(call, productId))
        record["locatedBy"] = "ipAddress";
    if (isNew) {
        for (const Json* device : devices) {
            Json& offered = record["devices"].emplace_back(pick(*device, {"type", "identifier"}));
            offered["suggestedName"] = device->at("name");
        }
    }
    return record;
}

Json products(const Call& call) {
    Json list = Json::array();
    for (const Json& product : call.family["products"]) {
        const std::string productId = product.at("productId");
        if (!call.family.owns(call.userId, productId) && !isOnLine(call, productId))
            continue;
        Json record = productRecord(call, product);
        list.push_back(record);
        if (findBy(record["devices"], "type", "stb")) {
            Json& tv = list.emplace_back(pick(record, {"productId", "owned", "new"}));
            tv["type"] = "stb";
        }
    }
    return list;
}

Json addProduct(const Call& call) {
    const std::string& productId = call.params.at("product");
    const Json& product = requireBy(call.family["products"], "productId", productId);
    const bool mayJoin = isOnLine(call, productId) && product.value("contactInfoAvailable", true);
    if (!call.family.owns(call.userId, productId) && !mayJoin)
        throw Refusal{403, "Only its owner, or a phone on its network, can add a line"};
    const std::string name = call.request.body.empty() ? "" : call.body().text("address");

    Json list = Json::array();
    for (Json* device : call.family.devicesOf(productId)) {
        admit(call, *device);
        if (!name.empty() && textOf(*device, "type") == "rgw")
            (*device)["names"][call.userId] = name;
        list.push_back(deviceRecord(*device, call.userId));
    }
    return list;
}

} // namespace

Routes deviceRoutes() {
    return {
        {"GET /api/devices", devices},
        {"POST /api/devices", addDevice},
        {"PUT /api/devices/{device}", renameDevice},
        {"DELETE /api/devices/{device}", removeDevice},
        {"POST /api/devices/{device}/details", setDetails},
        {"GET /api/products/devices", products},
        {"POST /api/products/{product}/devices", addProduct},
    };
}

} // namespace vosa::gateway
