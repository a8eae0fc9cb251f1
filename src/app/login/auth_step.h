#pragma once

#include "app/login/step.h"
#include "host/authenticator.h"

namespace vosa::app {

// The white page behind the host's sign-on, which turns its token into the sign-on cookie. A cancel only starts the
// sign-on again, so leaving is up to the owner. Besides the onboarding, a 401 and the contract search use it.
class AuthStep final : public Step {
public:
    struct Options {
        bool strongAuth = false; // only a sign-on as the same person replaces the stored cookie
        bool reAuth = false;
    };

    explicit AuthStep(Options options);

    void slideOut(Direction direction = Direction::forward, Callback<void()> completefunc = {}) override;
    void unload() override;

    // Of the last token, stored or not. A credential.
    const std::string& lastCookie() const { return lastCookie_; }

private:
    void arrived() override;
    void receiveToken(const host::SignOnResult& result);
    void cancelled();

    host::SignOnRequest request_;
    std::unique_ptr<host::Authenticator> sso_;
    std::string lastCookie_;
};

} // namespace vosa::app
