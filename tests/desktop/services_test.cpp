#include "base/scope_exit.h"
#include "desktop/desktop_test.h"
#include "desktop/services/analytics_file.h"
#include "desktop/services/opener.h"
#include "desktop/services/position_source.h"
#include "desktop/services/push_poller.h"
#include "desktop/services/secret_service.h"
#include "desktop/services/vcard.h"
#include "desktop/window/driver_cache.h"
#include "support/small_disk.h"

#include <gio/gio.h>
#include <nlohmann/json.hpp>
#include <signal.h>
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

// On a disk that fills up, a report is kept whole or not at all, and every line of the file is one report.
TEST_F(Services, AReportThatFindsNoRoomLeavesNoLineCutShort) {
    test::SmallDisk disk(host.documents / "disk", 64 << 10);
    SKIP_WITHOUT(disk);
    AnalyticsFile analytics(host.documents / "disk" / "reports", host.sys, 1 << 20);
    analytics.createTracker("tracker-1");
    for (int i = 0; i < 100; ++i)
        analytics.sendEvent("Clicks", "main", std::string(3000, 'x'), i);

    const std::string reports = host.documents.read("disk/reports");
    ASSERT_TRUE(reports.ends_with('\n'));
    std::size_t lines = 0;
    for (std::size_t start = 0; start < reports.size(); start = reports.find('\n', start) + 1, ++lines)
        EXPECT_NO_THROW(nlohmann::json::parse(reports.substr(start, reports.find('\n', start) - start)));
    EXPECT_GT(lines, 10u);
    EXPECT_LT(lines, 30u);
}

// The GL driver's cache lies in the app's folder, with the whole room of its files taken on the disk, so that no page
// that the driver maps is without it; and it is off where the disk has too little room.
TEST(DriverCache, TakesTheRoomOfItsFilesOrIsOff) {
    const test::TempFolder home;
    test::SmallDisk disk(home / "disk", 4 << 20);
    SKIP_WITHOUT(disk);
    const char* settings[] = {"MESA_SHADER_CACHE_DIR", "MESA_GLSL_CACHE_DIR", "MESA_SHADER_CACHE_DISABLE",
                              "MESA_GLSL_CACHE_DISABLE"};
    std::vector<std::optional<std::string>> before;
    for (const char* setting : settings) {
        const char* value = std::getenv(setting);
        before.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        unsetenv(setting);
    }
    const ScopeExit restore([&] {
        for (std::size_t i = 0; i < before.size(); ++i)
            before[i] ? setenv(settings[i], before[i]->c_str(), 1) : unsetenv(settings[i]);
    });
    const auto withHoles = [](const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file).close();
        fs::resize_file(file, 1 << 20);
    };
    const auto room = [](const fs::path& file) {
        struct stat status = {};
        stat(file.c_str(), &status);
        return status.st_blocks * 512;
    };
    const fs::path folder = home / "disk" / "gl";
    withHoles(folder / "cache" / "index");
    EXPECT_EQ(room(folder / "cache" / "index"), 0);

    DriverCache::place(folder, 1 << 20);
    EXPECT_TRUE(DriverCache::isOn());
    EXPECT_EQ(std::getenv("MESA_SHADER_CACHE_DIR"), folder.string());
    EXPECT_GE(room(folder / "cache" / "index"), 1 << 20);
    withHoles(folder / "cache" / "another");
    DriverCache::reserve();
    EXPECT_GE(room(folder / "cache" / "another"), 1 << 20);

    unsetenv("MESA_SHADER_CACHE_DIR");
    DriverCache::place(folder, 4 << 20);
    EXPECT_FALSE(DriverCache::isOn());
    EXPECT_STREQ(std::getenv("MESA_SHADER_CACHE_DISABLE"), "true");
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
    EXPECT_EQ(host.events.run(), host::FrameWanted::none);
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

// GLib keeps its first session bus for good, so each of these runs in a process of its own, with a bus of its own.
int runAlone(const char* test, const char* prefix) {
    const test::TempFolder home;
    const std::string command = fmt::format(
        "env -u DISPLAY HOME={0} XDG_DATA_HOME={0} XDG_RUNTIME_DIR={0} DBUS_SESSION_BUS_ADDRESS=unix:path={0}/none "
        "VOSA_OWN_BUS=1 {1} '{2}' --gtest_filter=Credentials.{3} > {0}/output 2>&1 || ! cat {0}/output",
        home.path().c_str(), prefix, fs::read_symlink("/proc/self/exe").c_str(), test);
    return std::system(command.c_str());
}

// A bus of its own with an unlocked keyring, or with a keyring daemon that has no keyring yet, and so would ask the
// user to make one, with a dialog that cannot be shown here.
constexpr const char* kUnlockedKeyring =
    "dbus-run-session sh -c 'printf pass | gnome-keyring-daemon --unlock --components=secrets && exec \"$@\"' sh";
constexpr const char* kNoKeyringYet =
    "dbus-run-session sh -c 'gnome-keyring-daemon --daemonize --components=secrets >/dev/null && exec \"$@\"' sh";

// What the keyring answers, with the events that carry its answer run as the app thread runs them.
std::optional<std::string> readBack(test::TestHost& host, SecretService& service, const std::string& key) {
    std::optional<std::optional<std::string>> answer;
    service.read(key, [&](const std::optional<std::string>& secret) { answer = secret; });
    host.runEventsUntil([&] { return answer.has_value(); });
    return answer.value_or(std::nullopt);
}

// The process that serves the keyring on this bus.
pid_t keyringDaemon() {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    GVariant* owner =
        g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    "GetConnectionUnixProcessID", g_variant_new("(s)", "org.freedesktop.secrets"),
                                    G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    guint32 pid = 0;
    if (owner) {
        g_variant_get(owner, "(u)", &pid);
        g_variant_unref(owner);
    }
    g_object_unref(bus);
    return static_cast<pid_t>(pid);
}

TEST(Credentials, LastInTheKeyringForEachDocumentsFolder) {
    if (!std::getenv("VOSA_OWN_BUS")) {
        ASSERT_EQ(runAlone("LastInTheKeyring*", kUnlockedKeyring), 0);
        return;
    }
    test::TestHost host;
    const auto service = [&host](const char* documents) {
        return std::make_unique<SecretService>(documents, host.log, host.events);
    };
    service("/one")->write("cookie", "secret");
    EXPECT_EQ(readBack(host, *service("/one"), "cookie"), "secret");
    EXPECT_FALSE(readBack(host, *service("/two"), "cookie"));
    service("/one")->remove("cookie");
    EXPECT_FALSE(readBack(host, *service("/one"), "cookie"));
    EXPECT_TRUE(host.log.lines().empty());
}

// A keyring that answers only when the test lets it go on, as one does that asks the user for its password: nothing
// waits for it meanwhile, what was written is known at once, and reaches the keyring once it answers. At the end the
// app waits for it no longer than the service's setting.
TEST(Credentials, AKeyringThatAnswersLateHoldsNothingUp) {
    if (!std::getenv("VOSA_OWN_BUS")) {
        ASSERT_EQ(runAlone("AKeyringThatAnswersLate*", kUnlockedKeyring), 0);
        return;
    }
    test::TestHost host;
    SecretService service("/one", host.log, host.events);
    EXPECT_FALSE(readBack(host, service, "cookie"));
    const pid_t keyring = keyringDaemon();
    ASSERT_GT(keyring, 0);

    ASSERT_EQ(kill(keyring, SIGSTOP), 0);
    service.write("cookie", "secret");
    std::optional<std::string> known;
    service.read("cookie", [&](const std::optional<std::string>& secret) { known = secret; });
    EXPECT_EQ(known, "secret");
    std::optional<std::optional<std::string>> asked;
    service.read("other", [&](const std::optional<std::string>& secret) { asked = secret; });
    host.events.run();
    EXPECT_FALSE(asked);

    ASSERT_EQ(kill(keyring, SIGCONT), 0);
    host.runEventsUntil([&] { return asked.has_value(); });
    EXPECT_EQ(*asked, std::nullopt);
    SecretService again("/one", host.log, host.events);
    EXPECT_EQ(readBack(host, again, "cookie"), "secret");
    EXPECT_TRUE(host.log.lines().empty());

    ASSERT_EQ(kill(keyring, SIGSTOP), 0);
    SecretService("/two", host.log, host.events, {.lastCalls = 0ms}).write("cookie", "secret");
    ASSERT_EQ(kill(keyring, SIGCONT), 0);
    EXPECT_THAT(host.log.lines(), ElementsAre(HasSubstr("The app ended before the keyring answered")));
}

// Without a keyring, or where its dialog does not come to be answered, the sign-on lasts for this run, and the log
// says so once.
void staysInMemory() {
    test::TestHost host;
    SecretService service("/one", host.log, host.events);
    service.write("cookie", "secret");
    EXPECT_EQ(readBack(host, service, "cookie"), "secret");
    EXPECT_EQ(readBack(host, service, "other"), std::nullopt);
    service.write("cookie", "another");
    service.remove("cookie");
    EXPECT_FALSE(readBack(host, service, "cookie"));
    service.write("cookie", "again");
    EXPECT_EQ(readBack(host, service, "cookie"), "again");
    EXPECT_THAT(host.log.lines(), ElementsAre(HasSubstr("No keyring, so the sign-on is kept for this run only")));
}

TEST(Credentials, StayInMemoryWithoutAKeyring) {
    if (!std::getenv("VOSA_OWN_BUS")) {
        ASSERT_EQ(runAlone("StayInMemoryWithoutAKeyring", ""), 0);
        return;
    }
    staysInMemory();
}

TEST(Credentials, StayInMemoryWhereTheKeyringsDialogIsNotAnswered) {
    if (!std::getenv("VOSA_OWN_BUS")) {
        ASSERT_EQ(runAlone("StayInMemoryWhereTheKeyrings*", kNoKeyringYet), 0);
        return;
    }
    staysInMemory();
}

} // namespace
} // namespace vosa::desktop
