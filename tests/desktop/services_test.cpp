#include "desktop/desktop_test.h"
#include "desktop/services/analytics_file.h"
#include "desktop/services/opener.h"
#include "desktop/services/position_source.h"
#include "desktop/services/push_poller.h"
#include "desktop/services/secret_service.h"
#include "desktop/services/vcard.h"

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <fstream>

namespace vosa::desktop {
namespace {

namespace fs = std::filesystem;
using host::PhoneType;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;
using testing::Pair;
using Services = DesktopTest;

TEST_F(Services, TheOpenerGetsOneSafeAddress) {
    // Reading the pipe waits for the script.
    const fs::path pipe = host.documents / "opened";
    mkfifo(pipe.c_str(), 0600);
    const fs::path script = host.documents.write("open", fmt::format("#!/bin/sh\necho \"$# $1\" > '{}'", pipe.c_str()));
    fs::permissions(script, fs::perms::owner_all);
    const auto opened = [&] { return std::string(std::istreambuf_iterator(std::ifstream(pipe).rdbuf()), {}); };
    Opener opener(script, false, host.log);

    host.log.expectError("neither http nor https");
    for (const char* address : {"file:///etc/passwd", "--help", "javascript:x", " https://a.test", "http://a.test\nb"})
        opener.openUrl(address);
    EXPECT_EQ(host.log.count("neither"), 5);
    opener.openUrl("https://a.test/?q=$(id) `id`;");
    EXPECT_EQ(opened(), "1 https://a.test/?q=$(id) `id`;\n");
    opener.dial("+372 555;#1");
    EXPECT_EQ(opened(), "1 tel:+372%20555%3B%231\n");
    opener.sendSms("555?x", "õ&y");
    EXPECT_EQ(opened(), "1 sms:555%3Fx?body=%C3%B5%26y\n");
    opener.sendEmail({.to = "a@b.test?bcc=c", .subject = "Hi&", .content = "x"});
    EXPECT_EQ(opened(), "1 mailto:a@b.test%3Fbcc%3Dc?subject=Hi%26&body=x\n");

    host.log.expectError("Could not run");
    Opener(host.documents / "missing", false, host.log).dial("1");
}

TEST_F(Services, AnalyticsNeverOutgrowTwoFiles) {
    AnalyticsFile analytics(host.documents / "reports", host.sys, 1000);
    analytics.createTracker("tracker-1");
    for (int i = 0; i < 100; ++i)
        analytics.sendEvent("Clicks", "main", "broken \xFF", i);
    EXPECT_THAT(host.documents.read("reports"), HasSubstr(R"("value":99.0,"tracker":"tracker-1")"));
    EXPECT_LE(fs::file_size(host.documents / "reports"), 1000u);
    EXPECT_LE(fs::file_size(host.documents / "reports.old"), 1000u);
}

TEST_F(Services, ThePositionFileIsReadAgain) {
    const PositionSource source("", host.documents / "position");
    SourceLocationManager manager(source);
    const std::string provider = manager.getProviders().at(0);
    EXPECT_EQ(test::errorOf(manager.getLastLocation(provider)), "Error while retreiving location.");
    host.documents.write("position", "59.4, 24.7, 25\n");
    EXPECT_THAT(manager.getLastLocation(provider).value(), FieldsAre(59.4, 24.7, 25, testing::_));
    host.documents.write("position", "59.4");
    EXPECT_FALSE(manager.getLastLocation(provider));
}

TEST_F(Services, EachPushComesOnceAndNothingElseWakesTheApp) {
    const std::string id = lastingId(host.documents / "id");
    EXPECT_EQ(lastingId(host.documents / "id"), id);
    gateway().traffic().inject("GET /push/{id}", {.drop = true, .times = 1});
    PushPoller push({gateway().origin() + "/push", id, gateway().caFile(), R"({"push_hash":"1"})", 1ms}, host.events);
    int heard = 0;
    push.onPushNotification = [&] { ++heard; };

    ASSERT_TRUE(gateway().traffic().awaitRequests("GET /push/{id}", 2));
    EXPECT_FALSE(host.events.run());
    gateway().push(id, {{"alert", "Üks"}});
    gateway().push(id, {{"alert", "Kaks"}});
    host.runEventsUntil([&] { return heard == 2; });
    EXPECT_THAT(push.getPushData(), ElementsAre(R"({"alert":"Üks"})", R"({"alert":"Kaks"})"));
    EXPECT_TRUE(push.getPushData().empty());

    EXPECT_EQ(push.getDeviceToken(), R"({"push_hash":"1"})");
    EXPECT_FALSE(push.getDeviceToken());
}

TEST(VCards, AreReadInEveryVersion) {
    const auto contacts = parseVCards("BEGIN:VCARD\r\nVERSION:2.1\r\nN;ENCODING=QUOTED-PRINTABLE:=C3=95un;Ma=\r\nri\r\n"
                                      "TEL;WORK;FAX:1\r\nEND:VCARD\r\n"
                                      "BEGIN:VCARD\nFN:jaan\\, the\n  elder\nitem1.TEL;type=CELL:+372 2\n"
                                      "TEL;VALUE=uri;TYPE=\"voice,cell\":tel:3;ext=4\nEND:VCARD\n"
                                      "BEGIN:VCARD\nno property\nEND:VCARD");
    EXPECT_THAT(contacts, ElementsAre(FieldsAre("jaan, the elder", ElementsAre(Pair(PhoneType::mobile, "+372 2"),
                                                                               Pair(PhoneType::other, "3"))),
                                      FieldsAre("Mari Õun", ElementsAre(Pair(PhoneType::faxWork, "1")))));
}

// GLib keeps its first session bus for good, so each of these two runs in a process of its own, with a bus of its own.
int runAlone(const char* test, const char* prefix) {
    const test::TempFolder home;
    const std::string command = fmt::format(
        "env -u DISPLAY HOME={0} XDG_DATA_HOME={0} XDG_RUNTIME_DIR={0} DBUS_SESSION_BUS_ADDRESS=unix:path={0}/none "
        "VOSA_OWN_BUS=1 {1} '{2}' --gtest_filter=Credentials.{3} > {0}/output 2>&1 || ! cat {0}/output",
        home.path().c_str(), prefix, fs::read_symlink("/proc/self/exe").c_str(), test);
    return std::system(command.c_str());
}

TEST(Credentials, LastInTheKeyringForEachDocumentsFolder) {
    if (!std::getenv("VOSA_OWN_BUS")) {
        ASSERT_EQ(runAlone("LastInTheKeyring*", "dbus-run-session sh -c 'printf pass | gnome-keyring-daemon --unlock "
                                                "--components=secrets && exec \"$@\"' sh"),
                  0);
        return;
    }
    test::TestLog log;
    SecretService("/one", log).write("cookie", "secret");
    EXPECT_EQ(SecretService("/one", log).read("cookie"), "secret");
    EXPECT_FALSE(SecretService("/two", log).read("cookie"));
    SecretService("/one", log).remove("cookie");
    EXPECT_FALSE(SecretService("/one", log).read("cookie"));
    EXPECT_TRUE(log.lines().empty());
}

TEST(Credentials, StayInMemoryWithoutAKeyring) {
    if (!std::getenv("VOSA_OWN_BUS")) {
        ASSERT_EQ(runAlone("StayInMemory*", ""), 0);
        return;
    }
    test::TestLog log;
    SecretService service("/one", log);
    EXPECT_FALSE(service.read("cookie"));
    service.write("cookie", "secret");
    EXPECT_EQ(service.read("cookie"), "secret");
    service.remove("cookie");
    EXPECT_FALSE(service.read("cookie"));
    EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("No keyring")));
}

} // namespace
} // namespace vosa::desktop
