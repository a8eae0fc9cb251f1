#pragma once

#include "base/result.h"
#include "data/gateway.h"
#include "host/authenticator.h"

#include <filesystem>
#include <stop_token>

namespace vosa::desktop {

// The operator's sign-on server, as docs/gateway.md describes it. Its calls block, so they are for a worker thread.
struct SignOnServer {
    struct Refusal {
        bool wrongPassword = false;
        std::string reason; // for the log
    };

    // Empty if the server has none, does not answer or says more than `largestNote` bytes.
    std::string note(const std::string& locale, const std::stop_token& stop) const;

    tl::expected<host::SignOnResult, Refusal> signOn(const host::SignOnRequest& request, const std::string& account,
                                                     const std::string& password, const std::stop_token& stop) const;
    void logout(const std::string& token, const std::stop_token& stop) const;

    std::string origin;
    std::filesystem::path caBundle;
    std::string installationId;
    // As large as the gateway's replies may be. A setting, so that a test can see that no note holds up the form.
    std::size_t largestNote = data::Gateway::kLargestReply;
};

} // namespace vosa::desktop
