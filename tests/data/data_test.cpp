/*
 * Starts a program around a DataManager for the data tests, signs accounts on, and hands back what
 * was sent and told since the last call. Helpers finish pending work before they return or read
 * the trace, so results do not depend on timing.
 */
#include "data/data_test.h"

#include "base/strings.h"

namespace vosa::data {
namespace {

struct Program {
    explicit Program(const host::HandOver& handOver) : runtime(handOver) {
        saveCertFile();
        manager.emplace();
    }

    host::Runtime runtime;
    scene::Scene scene;
    std::optional<DataManager> manager;
    // Built before the constructor's body fills manager, so this function must not be called until
    // then.
    scene::FrameDriver frames{[this] { return manager->node(); }};
};

} // namespace

std::string lineOf(const gateway::Request& request) {
    // "GET /rest/Service/vosa/a" becomes "GET /a".
    return request.method + " " + replaceAll(request.target, "/rest/Service/vosa", "");
}

void DataTest::start() {
    driver.start(test::running<Program>);
    manager().magazine = Weak<MainScreen>(screen, screen);
    manager().session.loaded = true;
    connections_.push_back(manager().gateway.unreachable.connect(noting("notice")));
    connections_.push_back(manager().session.signOnPageNeeded.connect([this](Session::ReAuth reAuth) {
        trace.emplace_back(reAuth == Session::ReAuth::yes ? "fresh sign-on" : "sign-on");
    }));
    driver.finishWork();
}

void DataTest::startAs(const std::string& account) {
    // The account has to be remembered first, because the program looks for it as it starts.
    driver.rememberSignOn(account);
    start();
    // Boxes are matched with the homes that an earlier sync has brought.
    for (int sync = 0; sync < 2; ++sync) {
        manager().deviceSync.fullsync({});
        driver.finishWork();
    }
    // Drops the requests of starting and syncing, so a test sees only its own.
    driver.forgetRequests();
}

void DataTest::signOnAgain(const std::string& account) {
    Session& session = manager().session;
    session.setAuthCookie(driver.gateway().cookieFor(account));
    session.authPending = false;
    session.nextStep();
    session.signOnPageClosed();
    host::requestRepaint();
    driver.finishWork();
}

std::vector<std::string> DataTest::sent() {
    std::vector<std::string> lines;
    for (const auto& request : driver.requests())
        lines.push_back(lineOf(request));
    driver.forgetRequests();
    return lines;
}

std::vector<std::string> DataTest::told() {
    driver.finishWork();
    // Empties the trace, so each call gives only what is new.
    return std::exchange(trace, {});
}

} // namespace vosa::data
