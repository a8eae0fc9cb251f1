#include "data/session.h"

#include "data/data_manager.h"
#include "data/member_colors.h"
#include "data/reply.h"
#include "host/credential_storage.h"

namespace vosa::data {
namespace {

constexpr const char* kCookieKey = "authCookie";
constexpr std::string_view kCookiePrefix = "iPlanetDirectoryPro=";
constexpr Duration kAfterSignOn = 500ms;
constexpr Duration kRebuildAfterSwitch = 500ms;

std::string tokenOf(std::string_view text) {
    const std::size_t start = text.find(kCookiePrefix);
    if (start == std::string_view::npos)
        return std::string(text);
    text.remove_prefix(start + kCookiePrefix.size());
    return std::string(text.substr(0, text.find(';')));
}

} // namespace

Session::Session(DataManager& manager) : Topic(manager) {
    auto& settings = manager.stores.settings;
    if (settings->authCookie) {
        setAuthCookie(*settings->authCookie);
        settings.set(&SettingsDocument::authCookie, std::nullopt);
        return;
    }
    host::services().credentials.read(kCookieKey, guarded([this](const std::optional<std::string>& stored) {
                                          if (std::exchange(cookieKnown_, true))
                                              return; // a sign-on or a logout came first, and holds
                                          authCookie_ = stored.value_or("");
                                          cookieRead.emit();
                                      }));
}

void Session::setAuthCookie(std::string cookie) {
    const bool wasKnown = std::exchange(cookieKnown_, true);
    authCookie_ = std::move(cookie);
    if (!wasKnown)
        cookieRead.emit();
    if (isAuthenticated())
        host::services().credentials.write(kCookieKey, authCookie_);
    else
        host::services().credentials.remove(kCookieKey);
}

Maybe<std::string> Session::cookieFor(std::string_view token) {
    if (token.empty() || std::ranges::any_of(token, [](unsigned char byte) { return byte < ' '; }))
        return std::nullopt;
    return fmt::format("{}{}", kCookiePrefix, token);
}

void Session::me(Got<Ref<Person>> done, Failed failed, HttpsRequest::Frames frames) {
    manager_.gateway.send(
        {.path = "/api/user/", .failed = failed, .frames = frames}, [this, done, failed, frames](const Reply& reply) {
            const RepaintIfRecordsChange repaint(manager_, frames);
            if (reply.isRefused()) {
                failed(Failure::refusal);
                return;
            }
            // The gateway names an account with a text. Any other id is a garbled reply, not another account whose
            // arrival would empty the stores.
            const auto account = reply.record<Person>();
            const bool named = account && account->id && !account->id->isNumber() && !account->id->empty();
            const auto own = named ? adoptAccount(account) : nullptr;
            loggingOut = false;
            done(own);
        });
}

Ref<Person> Session::adoptAccount(const Ref<Person>& account) {
    Maybe<Id>& myId = manager_.stores.users->info->me;
    const bool switched = myId && myId != account->id;
    if (myId != account->id)
        account->color = kMemberColors.front();
    if (switched)
        forgetAccount(*account->id);

    myId = account->id;
    accountInDoubt_ = false;
    account->isme = true;
    const auto own = manager_.people.updateUser(account);
    if (switched) {
        manager_.stores.saveAll();
        manager_.after(kRebuildAfterSwitch, [this] { manager_.contentOutdated.emit(); });
    }
    return own;
}

void Session::forgetAccount(const Id& next) {
    manager_.gateway.dropCallsOfEarlierAccounts();
    manager_.stores.forgetAccount();
    manager_.backgroundService.forgetAccount();
    accountSwitched.emit();
    manager_.stores.users->info->me = next;
    manager_.deviceSync.getDevices();
}

void Session::updateMe(Done done) {
    const auto own = manager_.people.getMe();
    if (!own)
        return;
    manager_.gateway.command(
        {.method = "PUT",
         .path = "/api/user",
         .body = body({{"name", own->name}, {"language", localeOf(manager_.stores.settings->language)}}),
         .subject = "account"},
        std::move(done));
}

void Session::acceptTerms() {
    if (const auto own = manager_.people.getMe()) {
        own->usageTermsAcceptedAt = host::timestamp();
        manager_.people.updateUser(own, Save::now);
    }
    manager_.gateway.send({.method = "PUT", .path = "/api/user/acceptUsageTerms"});
}

void Session::getUUIDs(Got<Maybe<std::vector<std::string>>> done, Failed failed) {
    manager_.gateway.send(
        {.path = "/api/user/uuids", .failed = failed, .replay = [=, this] { getUUIDs(done, failed); }},
        [done](const Reply& reply) { done(reply.as<std::vector<std::string>>()); });
}

void Session::addPersonalCode(const std::string& cookieOrToken, Got<bool> done, Failed failed) {
    manager_.gateway.send({.method = "PUT",
                           .path = "/api/user/addPersonalCode",
                           .body = body({{"token", tokenOf(cookieOrToken)}}),
                           .failed = failed,
                           .replay = [=, this] { addPersonalCode(cookieOrToken, done, failed); }},
                          [done](const Reply& reply) { done(reply.succeeded()); });
}

void Session::showAuth(Done done) {
    if (!loggingOut)
        openPageOrWait(std::move(done), ReAuth::no);
    else if (done)
        showAuthQueue_.push_back(std::move(done));
}

void Session::openPageOrWait(Done done, ReAuth reAuth) {
    if (!loaded || authPending || pageOpen_) {
        if (done)
            showAuthQueue_.push_back(std::move(done));
        return;
    }
    authPending = pageOpen_ = true;
    afterPage_ = std::move(done);
    signOnPageNeeded.emit(reAuth);
}

void Session::nextStep() {
    accountInDoubt_ = true;
    if (const Done done = std::exchange(afterPage_, nullptr))
        manager_.after(kAfterSignOn, done);
    for (const Done& waiting : std::exchange(showAuthQueue_, {}))
        waiting();

    manager_.startPoll(DataManager::Poll::now);
    me([this] {
        manager_.deviceSync.getDevices([this] { manager_.usage.getUserDataUsage(manager_.people.getMe()); });
        manager_.positions.sendMyLocation();
    });
}

// Neither of the two calls is replayed: that would sign the user out again right after the next sign-on.
void Session::logout(Done done) {
    manager_.push.clearPushToken();
    loggingOut = true;
    manager_.mainScreen().stopTimers();
    host::requestRepaint();
    manager_.gateway.send({.failed = [this] { loggingOut = false; }, .url = manager_.gateway.logoutURL},
                          [this, done] { finishLogout(done); });
}

void Session::finishLogout(const Done& done) {
    host::requestRepaint();
    loggingOut = true; // again, if this was a resend
    setAuthCookie({});
    manager_.gateway.dropKeptCalls();
    showAuthQueue_.clear();
    manager_.backgroundService.stop();
    manager_.push.pushTokenSent = false;

    manager_.stores.settings->extra.erase("loggingBy");
    manager_.stores.settings.set(&SettingsDocument::appVersion, "0");
    openPageOrWait(done, ReAuth::yes);
}

std::string localeOf(const Maybe<std::string>& language) {
    return language == "eng" ? "en" : language == "rus" ? "ru" : "et";
}

} // namespace vosa::data
