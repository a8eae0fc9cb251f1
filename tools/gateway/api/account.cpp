// The signed-on user's own account, settings and push installations.
#include "gateway/api/routes.h"

namespace vosa::gateway {
namespace {

Json user(const Call& call) {
    return pick(call.me(), {"id", "name", "language", "personalCode", "usageTermsAcceptedAt"});
}

Json updateUser(const Call& call) {
    const Body body = call.body();
    Json changes = Json::object();
    if (body.has("name"))
        changes["name"] = body.text("name");
    if (body.has("language"))
        changes["language"] = body.oneOf("language", {"et", "en", "ru"});
    call.me().update(changes);
    return user(call);
}

Json acceptTerms(const Call& call) {
    call.me().emplace("usageTermsAcceptedAt", toEpochMs(call.now));
    return user(call);
}

Json addPersonalCode(const Call& call) {
    const Json session = call.family["sessions"].value(call.body().text("token"), Json::object());
    if (!session.value("strong", false) || session.value("ended", false))
        throw Refusal{403, "The token is not that of a strong sign-on"};
    call.me()["personalCode"] = textOf(call.family.account(session.at("userId")), "identity");
    return user(call);
}

Json uuids(const Call& call) {
    return Json::array({"uuid-" + textOf(call.me(), "account")});
}

Json settings(const Call& call) {
    return {{"settings", call.me().value("settings", Json::object())}};
}

Json updateSettings(const Call& call) {
    const Body body = call.body();
    const Json& given = body.object("settings");
    call.me()["settings"].update(given);
    return settings(call);
}

Json publicSettings(const Call& call) {
    return call.family["publicSettings"];
}

Json addInstallation(const Call& call) {
    const std::string& id = call.params.at("id");
    const std::string before = textOf(call.family["installations"], id.c_str());
    if (!before.empty() && before != call.userId)
        call.family["pushes"].erase(id);
    call.family["installations"][id] = call.userId;
    return done();
}

Json removeInstallation(const Call& call) {
    const std::string& id = call.params.at("id");
    if (textOf(call.family["installations"], id.c_str()) == call.userId) {
        call.family["installations"].erase(id);
        call.family["pushes"].erase(id);
    }
    return done();
}

} // namespace

Routes accountRoutes() {
    return {
        {"GET /api/user", user},
        {"PUT /api/user", updateUser},
        {"PUT /api/user/acceptUsageTerms", acceptTerms},
        {"PUT /api/user/addPersonalCode", addPersonalCode},
        {"GET /api/user/uuids", uuids},
        {"GET /api/user/settings", settings},
        {"PUT /api/user/settings", updateSettings},
        {"GET /api/public/settings", publicSettings},
        {"POST /api/user/installations/{id}", addInstallation},
        // The app sends this together with its logout, which may arrive first.
        {.pattern = "DELETE /api/user/installations/{id}", .handler = removeInstallation, .outlivesLogout = true},
    };
}

} // namespace vosa::gateway
