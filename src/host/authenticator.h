#pragma once

#include "host/async_callback.h"

#include <string>

namespace vosa::host {

struct SignOnRequest {
    std::string locale; // "et", "en" or "ru"
    bool strongAuth = false;
    bool reAuth = false; // a remembered login must not be used again
};

struct SignOnResult {
    std::string token;             // a credential: never logged
    std::string previousProfileId; // either may be empty
    std::string currentProfileId;
};

// The operator's single sign-on, in a view of the host's own.
class Authenticator {
public:
    virtual ~Authenticator() = default;

    // Exactly one of the two events answers each call.
    void authenticate(const SignOnRequest& request) {
        log("M:authenticate {}", request.locale);
        startSignOn(request);
    }

    virtual void logout(const std::string& locale) = 0;

    AsyncCallback<const SignOnResult&> onReceiveToken{"onReceiveToken"};
    AsyncCallback<> onAuthCancel{"onAuthCancel"};

private:
    virtual void startSignOn(const SignOnRequest& request) = 0;
};

} // namespace vosa::host
