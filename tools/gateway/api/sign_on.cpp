// The sign-on server.
#include "gateway/api/routes.h"

namespace vosa::gateway {
namespace {

std::string profileOf(const Json& account) {
    return "profile-" + textOf(account, "account");
}

Json note(const Call& call) {
    return {{"note", call.family["signOnNote"]}};
}

Json login(const Call& call) {
    const Body body = call.body();
    const std::string password = body.text("password");
    const std::string installationId = body.has("installationId") ? body.text("installationId") : "";
    const bool strong = body.has("strongAuth") && body.flag("strongAuth");
    const bool afresh = body.has("reAuth") && body.flag("reAuth");
    Json* account = findBy(call.family["accounts"], "account", body.text("account"));
    if (!account || password.empty() || textOf(*account, "password") != password)
        throw Refusal{401, "Wrong account or password"};

    Json& signOns = call.family["signOns"];
    // The profile that last signed on at this installation. With "reAuth" it is taken as empty, so
    // the new sign-on may replace it whatever it was.
    const std::string previous = afresh ? "" : textOf(signOns, installationId.c_str());
    const std::string current = profileOf(*account);
    Json session{{"userId", account->at("id")}, {"strong", strong}};
    // A strong sign-on does not push out another account's profile. If the installation holds
    // profile-A and B signs on strongly, B still gets a token, but the entry stays profile-A and
    // B's session has no installationId.
    if (!installationId.empty() && (!strong || previous.empty() || previous == current)) {
        signOns[installationId] = current;
        session["installationId"] = installationId;
    }
    if (strong && account->contains("identity"))
        (*account)["personalCode"] = account->at("identity");
    return {
        {"token", call.family.openSession(session)}, {"previousProfileId", previous}, {"currentProfileId", current}};
}

Json logout(const Call& call) {
    Json& sessions = call.family["sessions"];
    const auto session = sessions.find(call.request.token());
    // A second logout with the same token does nothing. Otherwise it would erase the entry of
    // somebody who has signed on at that installation since. The session is marked rather than
    // removed, so that routes with outlivesLogout can still find its user.
    if (session != sessions.end() && !session->value("ended", false)) {
        (*session)["ended"] = true;
        call.family["signOns"].erase(textOf(*session, "installationId"));
    }
    return done();
}

} // namespace

Routes signOnRoutes() {
    return {
        {"GET /sso2/UI/Login", note},
        {"POST /sso2/UI/Login", login},
        {"GET /sso2/UI/Logout", logout},
    };
}

} // namespace vosa::gateway
