#pragma once

#include "base/signal.h"
#include "data/net/https_request.h"
#include "data/records/person.h"
#include "data/topic.h"
#include "scene/node.h"

namespace vosa::data {

// Who is signed on: the cookie, the own account, signing on again after a 401, and logging out.
class Session : public Topic, public Lifetime {
public:
    explicit Session(DataManager& manager);

    // A credential, held in the host's protected storage and never logged. Empty while nobody is signed on, and until
    // the storage has said what it holds, which a keyring that asks for its password may take long to.
    const std::string& authCookie() const { return authCookie_; }
    bool isAuthenticated() const { return !authCookie_.empty(); }
    bool isCookieKnown() const { return cookieKnown_; }
    // Is used at once, and stored once the storage can.
    void setAuthCookie(std::string cookie);

    // Nothing for a token that could not be sent as a header.
    static Maybe<std::string> cookieFor(std::string_view token);

    // Fetches the own account, and empties the stores when it is another one than before. `done` gets null for a reply
    // that passed the check and names nobody.
    void me(Got<Ref<Person>> done = {}, Failed failed = {},
            HttpsRequest::Frames frames = HttpsRequest::Frames::whenFinished);

    // Sends the own name and the app's language.
    void updateMe(Done done = {});
    void acceptTerms();

    // `done` gets nothing for a refusal.
    void getUUIDs(Got<Maybe<std::vector<std::string>>> done, Failed failed = {});
    void addPersonalCode(const std::string& cookieOrToken, Got<bool> done, Failed failed = {});

    // Has the sign-on page opened. `done` runs after the next sign-on on such a page, even if none can open now.
    void showAuth(Done done = {});

    // What that page reports: a token has come, and later the page has gone.
    void nextStep();
    void signOnPageClosed() { pageOpen_ = false; }

    // From that token until the gateway has said whose it is, the stores may be another account's.
    bool isAccountInDoubt() const { return accountInDoubt_; }

    // `done` runs after the fresh sign-on that follows.
    void logout(Done done = {});

    bool loaded = false; // the main screen is up; until then no sign-on page opens
    bool authPending = false;
    bool loggingOut = false;

    enum class ReAuth { no, yes };
    Signal<ReAuth> signOnPageNeeded;
    Signal<> accountSwitched; // the stores have been emptied
    Signal<> cookieRead;      // the storage has answered, or a cookie has been set before it did

private:
    Ref<Person> adoptAccount(const Ref<Person>& account);
    void forgetAccount(const Id& next);
    void openPageOrWait(Done done, ReAuth reAuth);
    void finishLogout(const Done& done);

    std::string authCookie_;
    bool cookieKnown_ = false;
    bool pageOpen_ = false;
    bool accountInDoubt_ = false;
    Done afterPage_;
    std::vector<Done> showAuthQueue_;
};

// "et", "en" or "ru", for the stored language.
std::string localeOf(const Maybe<std::string>& language);

} // namespace vosa::data
