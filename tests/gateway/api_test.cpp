/*
 * Drives a gateway over HTTPS as several demo accounts and checks the statuses, replies, push
 * messages and stored state that result. The fixture starts a gateway for each test, so what one
 * test changes is not carried into the next. Requests that must succeed go through ok, refusals
 * and raw statuses through as, and send is called directly where the cookie itself is under test.
 * Time comes from now_, which the tests move by hand instead of sleeping. Inside a test the order
 * of requests matters, because later expectations rest on what earlier requests stored.
 */
#include "gateway/client.h"

namespace vosa::gateway {
namespace {

using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::UnorderedElementsAre;

using Api = GatewayTest;

// The rows run one after another against the same gateway, and the state is compared once after
// the last of them. A row that changed something therefore shows up in the final diff, even if its
// own status was right. An empty account sends an empty cookie.
TEST_F(Api, RefusesWithAMessageAndChangesNothing) {
    const struct {
        int status;
        const char* account;
        const char* request;
        // Lets rows without a body leave it out; send sets no body when the string is empty.
        const char* body = "";
    } cases[] = {
        {401, "", "GET /api/user/"},
        {401, "", "GET /rest/Service/vosa-staging/api/devices"},
        {401, "", "POST /sso2/UI/Login", R"({"account":"mari","password":"wrong"})"},
        {400, "", "POST /sso2/UI/Login", R"({"account":"mari"})"},
        {403, "", "POST /api/public/devices/phone-mari/wrong/presence"},
        {403, "", "POST /api/public/geofences/fence-home/events", R"({"deviceId":"phone-emma","hash":""})"},
        {404, "", "GET /tiles/2/4/0.png"},
        {404, "", "GET /logos/none.png"},
        {404, "mari", "GET /api/nothing"},
        {400, "mari", "PUT /api/user", R"({"name":"New","language":"fr"})"},
        {403, "mari", "PUT /api/user/addPersonalCode", R"({"token":"guess"})"},
        {400, "mari", "POST /api/devices", R"({"type":"mobile","identifier":"123"})"},
        {403, "mari", "PUT /api/devices/phone-endel", R"({"name":"Stranger"})"},
        {403, "mari", "GET /api/devices/router-granny-0002/wifi"},
        {400, "mari", "GET /api/devices/phone-jaan/wifi"},
        {400, "mari", "PUT /api/devices/router-home-0001/wifi/blockMacAddresses", R"(["a", 1])"},
        {403, "mari", "GET /api/device/phone-peeter/mobiledata"},
        {403, "mari", "PUT /api/device/phone-helmi/mobiledata/block"},
        {403, "mari", "PUT /api/devices/phone-helmi/data/block"},
        {403, "mari", "PUT /api/iptv/box-living-room/channels/12/change"},
        {403, "jaan", "PUT /api/iptv/box-granny/channels/1/lock"},
        {403, "jaan", "PUT /api/devices/permissions/phone-mari~user-karl", R"({"permissionType":"write"})"},
        {400, "mari", "PUT /api/devices/permissions/phone-mari~user-karl", R"({"permissionType":"own"})"},
        {403, "uus", "POST /api/products/line-home-0001/devices"},
        {403, "uus", "DELETE /api/lanHosts/host-1"},
        {404, "mari", "PUT /api/lanHosts/gone", R"({"name":"Gone"})"},
        {400, "mari", "POST /api/dashboard/shoppingLists", "not json"},
        {400, "mari", "PUT /api/dashboard/shoppingLists", R"({"id":1234567,"content":"A","status":"DONE"})"},
        {400, "mari", "POST /api/dashboard/reminders", R"({"content":"When?"})"},
        {400, "mari", "GET /api/dashboard/notices?limit=-1"},
        {403, "mari", "POST /api/geofences/fence-home/devices/phone-peeter"},
    };
    // Sessions are left out so that signing accounts in does not count as a change. The patch
    // works on a copy and leaves the gateway's own state alone. A JSON Patch remove throws when
    // its path is absent, so the state needs a sessions member even before the first request.
    const auto withoutSessions = [&] {
        return gateway_->state().patch(R"([{"op":"remove","path":"/sessions"}])"_json);
    };
    const Json before = withoutSessions();
    for (const auto& refused : cases) {
        // The message check parses the body, and parsing throws on anything but JSON. Refused
        // pictures such as a missing tile must therefore answer with a JSON object too, not with
        // an empty or plain text body.
        const Answer answer = as(refused.account, refused.request, refused.body);
        EXPECT_EQ(answer.status, refused.status) << refused.request;
        EXPECT_TRUE(answer.json().contains("message")) << refused.request;
    }
    // The diff is a list of patch operations, empty when both states are equal. On failure it
    // prints the paths that changed, which leads to the row at fault.
    EXPECT_EQ(Json::diff(before, withoutSessions()), Json::array());
}

TEST_F(Api, TheDemoFillsEveryList) {
    for (const char* path : {"devices/permissions", "devices/metrics/values", "positioning/positions", "lanHosts",
                             "geofences", "geofences/events", "geofences/settings", "dashboard/shoppingLists",
                             "dashboard/reminders", "user/uuids", "user/settings", "public/settings"})
        EXPECT_THAT(ok("mari", std::string("GET /api/") + path), Not(IsEmpty())) << path;

    const Json devices = ok("mari", "GET /api/devices");
    for (const Json& listed : devices) {
        // Comparing two booleans checks both directions: phone-mari must have a hash, and the
        // other devices in mari's list must not. The const operator[] requires the key to exist,
        // so every listed device needs an id and a type.
        EXPECT_EQ(listed.contains("hash"), listed["id"] == "phone-mari");
        EXPECT_EQ(listed.contains("userId"), listed["type"] == "mobile");
        EXPECT_NE(listed.at("permission").at("name"), "");
        if (listed["type"] == "stb") {
            // A box has to belong to something in the same list: its group's productId must be the
            // identifier of a listed device.
            EXPECT_THAT(column(devices, "identifier"), Contains(listed["group"]["productId"]));
        }
    }
}

TEST_F(Api, SignOnRemembersWhoUsedThePhone) {
    // Takes extra by value and merges the fixed fields over it, so a caller can add fields but not
    // replace the account, password or installationId. The installation is the same for each
    // account, which is what makes previousProfileId meaningful here.
    const auto signOn = [&](const char* account, Json extra = Json::object()) {
        extra.update({{"account", account}, {"password", "demo"}, {"installationId", "phone"}});
        return ok("", "POST /sso2/UI/Login", extra);
    };
    EXPECT_EQ(signOn("jaan")["previousProfileId"], "");
    const Json strong = signOn("mari", {{"strongAuth", true}});
    EXPECT_EQ(strong["currentProfileId"], "profile-mari");
    // The token of mari's strong sign-on is handed in under jaan's cookie. It puts a personal code
    // on his profile, and the product list fetched next then contains line-cottage-0003.
    EXPECT_EQ(ok("jaan", "PUT /api/user/addPersonalCode", {{"token", strong["token"]}})["personalCode"], "48000000001");
    EXPECT_THAT(column(ok("jaan", "GET /api/products/devices"), "productId"), Contains("line-cottage-0003"));

    const Json again = signOn("jaan");
    // Mari's strong sign-on came in between, yet jaan is still the one remembered: such a sign-on
    // must not replace the phone's previous profile.
    EXPECT_EQ(again["previousProfileId"], "profile-jaan");
    // A foreign cookie comes first, so the gateway has to pick its own out of several pairs
    // instead of reading the header from the start.
    const std::string cookie = "other=1; iPlanetDirectoryPro=" + again["token"].get<std::string>();
    EXPECT_EQ(send(*gateway_, "POST /api/user/installations/phone", "", cookie).status, 200);
    send(*gateway_, "GET /sso2/UI/Logout", "", cookie);
    EXPECT_EQ(send(*gateway_, "GET /api/user", "", cookie).status, 401);
    // The session ended with the logout and the same cookie has just been answered with 401, but
    // removing the installation must still work with it.
    EXPECT_EQ(send(*gateway_, "DELETE /api/user/installations/phone", "", cookie).status, 200);
    EXPECT_THAT(gateway_->state().at("installations"), IsEmpty());
    // Removing the installation also forgets who used it, so the phone is as new to mari as it was
    // to jaan at the top.
    EXPECT_EQ(signOn("mari")["previousProfileId"], "");
}

TEST_F(Api, ANewcomerVerifiesAFreeNumberAndJoinsTheFamily) {
    EXPECT_FALSE(ok("uus", "GET /api/user/").contains("usageTermsAcceptedAt"));
    // The stamp is the gateway's clock, which still stands at kStart because verify has not yet
    // moved it.
    EXPECT_EQ(ok("uus", "PUT /api/user/acceptUsageTerms")["usageTermsAcceptedAt"], toEpochMs(kStart));
    EXPECT_THAT(ok("uus", "GET /api/devices"), IsEmpty());

    std::string id;
    // Adds a phone, asks for its usership and returns the status found five seconds later. The new
    // device's id is left in the outer id for the lines after the call. Until the check has
    // succeeded the device must not show a hash.
    const auto verify = [&](const char* number) {
        id = ok("uus", "POST /api/devices", {{"type", "mobile"}, {"identifier", number}, {"name", "Uku"}})["id"];
        const Json request = ok("uus", "POST /api/devices/" + id + "/requestUsership/?suppressDelivery=true");
        const std::string check = "GET /api/permissionRequests/" + request["id"].get<std::string>();
        EXPECT_EQ(ok("uus", check)["status"], "pending");
        EXPECT_FALSE(device("uus", id).contains("hash"));
        // The outcome depends on the gateway's clock, so moving it replaces a real wait. The clock
        // is read by the running gateway while the test writes it, hence the atomic.
        now_ = now_.load() + 5s;
        return ok("uus", check)["status"];
    };
    EXPECT_EQ(verify("+372 5550 0101"), "msisdnMismatch");
    // Takes away the device of the failed attempt before the next number is tried, then makes sure
    // phone-mari still belongs to its user.
    ok("uus", "DELETE /api/devices/" + id);
    EXPECT_EQ(device("mari", "phone-mari")["userId"], "user-mari");

    EXPECT_EQ(verify("5550 0999"), "success");
    const Json phone = device("uus", id);
    // Numbers are stored in one form: the space goes and the country code is put in front, so 5550
    // 0999 becomes 37255500999.
    EXPECT_EQ(phone["identifier"], "37255500999");
    EXPECT_EQ(phone["userId"], "user-uus");
    EXPECT_TRUE(phone.contains("hash"));
    // Success opens both directions: uus now sees mari's phone, and mari sees the new one under
    // the name given to verify.
    EXPECT_EQ(device("uus", "phone-mari")["permission"]["type"], "control");
    EXPECT_EQ(device("mari", id)["permission"]["name"], "Uku");
}

TEST_F(Api, WhatOneMemberAddsTheOthersSeeAndHearOf) {
    // Both installations are registered before anything is added, so that there is someone to push
    // to when the first item arrives.
    ok("mari", "POST /api/user/installations/maris");
    ok("jaan", "POST /api/user/installations/jaans");
    Json item = ok("jaan", "POST /api/dashboard/shoppingLists", {{"content", "Milk"}});
    EXPECT_EQ(ok("mari", "GET /api/dashboard/shoppingLists")[0], item);
    EXPECT_THAT(column(pushes("maris"), "alert"), ElementsAre("Jaan added Milk to the shopping list"));
    // The member who made the change gets no push about it.
    EXPECT_THAT(pushes("jaans"), IsEmpty());

    item["status"] = "DONE";
    // The whole record goes back with its status changed, and the reply is the list rather than
    // the single item. It names mari as the modifier although jaan created the item.
    EXPECT_EQ(ok("mari", "PUT /api/dashboard/shoppingLists", item)[0]["modifiedBy"], "user-mari");
    // The reply is what remains after the shopped items are gone. Each also holds for an empty
    // list, so this checks that nothing shopped is left, not that something else is.
    EXPECT_THAT(column(ok("mari", "DELETE /api/dashboard/shoppingLists/shopped"), "status"), Each("UNDONE"));

    const Json event{{"content", "Sauna"}, {"startDate", 5000}, {"remindAt", 4000}};
    const std::string path =
        "/api/dashboard/reminders/" + ok("mari", "POST /api/dashboard/reminders", event).value("id", "");
    // Neither mari's changes to the list nor her new reminder has reached jaan. He has to switch
    // on reminder_update_notify first, and the update after that is pushed.
    EXPECT_THAT(pushes("jaans"), IsEmpty());
    ok("jaan", "PUT /api/user/settings", {{"settings", {{"reminder_update_notify", true}}}});
    // An empty remindAt switches the reminder time off and comes back as the number 0, not as an
    // empty string.
    EXPECT_EQ(ok("mari", "PUT " + path, {{"content", "Sauna"}, {"startDate", 6000}, {"remindAt", ""}})["remindAt"], 0);
    EXPECT_EQ(pushes("jaans").at(0)["details"]["view"]["type"], "remainder");
    ok("jaan", "DELETE " + path);
    // Jaan could delete what mari created, and a second delete finds nothing.
    EXPECT_EQ(as("mari", "DELETE " + path).status, 404);
}

TEST_F(Api, MessagesArePagedNewestFirstAndReadOncePerPhone) {
    const std::string id = ok("jaan", "POST /api/dashboard/notices", {{"content", "Hi"}})["id"];
    // The body is the bare id, not JSON, which is why this goes through as and not ok. It is sent
    // twice to show that a repeated reading leaves a single log entry.
    as("mari", "POST /api/dashboard/notices/messageLog", id);
    as("mari", "POST /api/dashboard/notices/messageLog", id);
    // One record more than the page size used below, so that index 15 here is the first record of
    // the page at offset 15.
    const Json page = ok("jaan", "GET /api/dashboard/notices?limit=16");
    EXPECT_EQ(page[0]["messageLogs"], R"([{"deviceId":"phone-mari","status":"READ"}])"_json);
    EXPECT_EQ(ok("jaan", "GET /api/dashboard/notices?limit=15&offset=15")[0], page.at(15));
    // Nine records from offset 30 mean 39 notices in all, the new one included. An offset past the
    // end gives an empty list and no error.
    EXPECT_EQ(ok("jaan", "GET /api/dashboard/notices?limit=15&offset=30").size(), 9);
    EXPECT_EQ(ok("jaan", "GET /api/dashboard/notices?offset=99"), Json::array());
}

TEST_F(Api, RightsToAHomeAreAskedForGrantedAndTakenBack) {
    ok("helmi", "POST /api/user/installations/helmis");
    ok("mari", "POST /api/products/line-granny-0002/requestPermission");
    // A button carries the body to post back when it is pressed, so the test sends it on
    // unchanged.
    const Json button = pushes("helmis").at(0)["details"]["buttons"][1]["write"];
    EXPECT_EQ(button["label"], "Luba hallata");
    const std::string accept = "POST /api/permissionRequests/accept";
    // The one who asked cannot grant the request herself. Helmi can, but only once: her second
    // accept is refused because the request is used up.
    EXPECT_EQ(as("mari", accept, button.dump()).status, 403);
    ok("helmi", accept, button);
    EXPECT_EQ(as("helmi", accept, button.dump()).status, 403);
    EXPECT_EQ(device("mari", "box-granny")["permission"]["type"], "write");

    // The right is looked up through the router and then lowered to read. The last line finds the
    // box closed as well, so one permission covers the devices of that home.
    const std::string id = device("mari", "router-granny-0002")["permission"]["id"];
    Json held = ok("helmi", "GET /api/devices/permissions");
    EXPECT_EQ(recordOf(held, id)["permissionSubjectName"], "Mari");
    ok("helmi", "PUT /api/devices/permissions/" + id, {{"permissionType", "read"}});
    EXPECT_EQ(as("mari", "GET /api/iptv/box-granny/channels").status, 403);
}

TEST_F(Api, AContractIsNewUntilItIsRegistered) {
    // Matches on the type as well as the id, so that another kind of product on the same line is
    // not picked up. When nothing matches it returns null, whose members compare unequal to the
    // expected values, and the test fails without a crash.
    const auto cottage = [&] {
        for (const Json& product : ok("mari", "GET /api/products/devices")) {
            if (product["productId"] == "line-cottage-0003" && product["type"] == "broadband")
                return product;
        }
        return Json();
    };
    EXPECT_EQ(cottage()["new"], true);
    // The address given here becomes the name of the permission on the new devices.
    const Json added = ok("mari", "POST /api/products/line-cottage-0003/devices", {{"address", "Summer"}});
    EXPECT_THAT(column(added, "type"), ElementsAre("rgw", "stb"));
    EXPECT_EQ(added[0]["permission"]["name"], "Summer");
    EXPECT_EQ(added[0]["permission"]["type"], "own");
    EXPECT_EQ(cottage()["new"], false);
    EXPECT_EQ(cottage()["devices"], Json::array());
    // Registering does not have to make an owner: this line gives mari read, where the cottage
    // gave her own.
    EXPECT_EQ(ok("mari", "POST /api/products/line-studio-0004/devices")[0]["permission"]["type"], "read");
}

TEST_F(Api, ABoxKeepsItsChannelAndLocksWhileTheProgrammeMovesOn) {
    // The unlock has to come first, as changing to channel 12 is refused while it is locked.
    // Moving the clock 1000 hours on afterwards shows that the chosen channel stays while its
    // programme is worked out for the new time.
    ok("jaan", "PUT /api/iptv/box-living-room/channels/12/unlock");
    ok("jaan", "PUT /api/iptv/box-living-room/channels/12/change");
    now_ = kStart + 1000h;
    const Json current = ok("mari", "GET /api/iptv/box-living-room/channels/current");
    EXPECT_EQ(current["channelLogoURL"], gateway_->origin() + "/logos/12.png");
    // The first show has to span the present moment, with the start included and the end excluded.
    EXPECT_LE(current["tvShows"][0]["showStartTime"], toEpochMs(now_));
    EXPECT_GT(current["tvShows"][0]["showEndTime"], toEpochMs(now_));
    // The unlock was meant for one box, so the twelfth channel in the list of the other is still
    // locked.
    EXPECT_EQ(ok("mari", "GET /api/iptv/box-bedroom/channels")[11]["locked"], true);
    EXPECT_EQ(ok("jaan", "POST /api/iptv/devices", Json::array({"box-bedroom"}))[0]["wakeupCapable"], false);
}

TEST_F(Api, BlockingAllDataReachesThePhoneAndItsStations) {
    const Json host{{"macAddress", "02:00:00:00:01:07"}, {"deviceId", "phone-jaan"}};
    // Posting the same address twice must give the same record, not a second one. The order in
    // which the two arguments are evaluated therefore does not matter.
    EXPECT_EQ(ok("mari", "POST /api/lanHosts", host), ok("mari", "POST /api/lanHosts", host));
    // Done before the block, so that the final list can show this address staying out.
    ok("mari", "PUT /api/devices/router-home-0001/wifi/unBlockMacAddresses", Json::array({"02:00:00:00:01:05"}));
    ok("mari", "PUT /api/devices/phone-jaan/data/block");
    EXPECT_EQ(ok("jaan", "GET /api/device/phone-jaan/mobiledata")["blocked"], true);
    const Json wifi = ok("jaan", "PUT /api/devices/router-home-0001/wifi", {{"state", false}});
    EXPECT_EQ(wifi["config"]["enabled"], false);
    // The address ending in 07 is here because the host posted above ties it to phone-jaan, while
    // 05 was unblocked and stays away. The order of the list is not part of the contract.
    EXPECT_THAT(wifi["blockedMacAddresses"].get<std::vector<std::string>>(),
                UnorderedElementsAre("02:00:00:00:01:02", "02:00:00:00:01:07", "02:00:00:00:01:09"));
}

TEST_F(Api, APhonesOwnReportsReplaceItsMadeUpWalk) {
    const auto jaansPosition = [&] { return ok("mari", "GET /api/positioning/positions").at(1); };
    const Json before = jaansPosition();
    // Without a report the position follows the clock, so twenty seconds are enough to move it.
    now_ = kStart + 20s;
    EXPECT_NE(jaansPosition()["latitude"], before["latitude"]);
    EXPECT_THAT(column(ok("mari", "GET /api/positioning/positions"), "deviceId"), Not(Contains("phone-peeter")));

    // Public routes carry no cookie; the device's id and hash in the path take its place.
    const std::string phone = "devices/phone-jaan/" + device("jaan", "phone-jaan").value("hash", "");
    ok("", "POST /api/public/positioning/" + phone + "/positions",
       {{"latitude", 58.5}, {"longitude", 25}, {"locatingTime", 7}});
    ok("", "POST /api/public/" + phone + "/metrics", {{"batteryLevel", 9}});
    EXPECT_EQ(jaansPosition()["latitude"], 58.5);
    // The time is the phone's own, not the gateway's clock.
    EXPECT_EQ(jaansPosition()["locatingTime"], 7);
    // The report named the battery alone, and the reply still has a volume level next to it.
    EXPECT_EQ(ok("mari", "GET /api/devices/metrics/values")[1],
              R"({"deviceId":"phone-jaan","batteryLevel":9,"volumeLevel":100})"_json);
}

TEST_F(Api, TheRequestsOfAFenceEditWorkInAnyOrder) {
    Json fence{{"name", "Pool"}, {"type", "training"}, {"latitude", 59.4}, {"longitude", 24.7}};
    // Has to start in sorted order: next_permutation reports false when it wraps round to that
    // order, so the loop covers all six.
    std::array<std::string, 3> methods{"DELETE", "POST", "PUT"};
    do {
        fence["deviceIds"] = Json::array({"phone-liis"});
        const std::string id = ok("mari", "POST /api/geofences", fence)["id"];
        fence["deviceIds"] = Json::array({"phone-karl"});
        // The edit swaps phone-liis for phone-karl in three requests: PUT stores the fence with
        // its new list, POST attaches one phone and DELETE detaches the other. When DELETE comes
        // first it takes the fence's single device away, yet the other two must still succeed
        // under the same id.
        for (const std::string& method : methods) {
            const char* tail = method == "PUT" ? "" : method == "POST" ? "/devices/phone-karl" : "/devices/phone-liis";
            EXPECT_EQ(ok("mari", fmt::format("{} /api/geofences/{}{}", method, id, tail), fence).is_array(),
                      method == "PUT");
        }
        EXPECT_EQ(ok("jaan", "GET /api/geofences").back()["deviceIds"], fence["deviceIds"]);
        // Taking away the last device removes the fence itself, which also clears the list for the
        // next round.
        ok("mari", "DELETE /api/geofences/" + id + "/devices/phone-karl");
        EXPECT_THAT(column(ok("jaan", "GET /api/geofences"), "id"), Not(Contains(id)));
    } while (std::ranges::next_permutation(methods).found);
}

TEST_F(Api, ACrossingIsPushedOnceToThoseWhoAsked) {
    ok("mari", "POST /api/user/installations/maris");
    // Mari asks about exits alone, so the entry below must stay silent.
    ok("mari", "POST /api/geofences/fence-home/devices/phone-jaan/settings",
       {{"notify", true}, {"transitionType", "exit"}});
    Json crossing{{"deviceId", "phone-jaan"}, {"hash", device("jaan", "phone-jaan")["hash"]}, {"transitionTime", 9}};
    // The repeated exit tells nothing new: three reports lead to one push.
    for (const char* type : {"entry", "exit", "exit"}) {
        crossing["transitionType"] = type;
        ok("", "POST /api/public/geofences/fence-home/events", crossing);
    }
    EXPECT_THAT(column(pushes("maris"), "alert"), ElementsAre("Jaan left Home"));
    EXPECT_EQ(ok("mari", "GET /api/geofences/events").back()["transitionTime"], 9);
    // The hash is still the right one, so it is the fence that is turned down here.
    EXPECT_EQ(as("", "POST /api/public/geofences/fence-beach/events", crossing.dump()).status, 404);
}

} // namespace
} // namespace vosa::gateway
