#pragma once

#include "data/net/http.h"
#include "host/filesystem.h"

#include <optional>
#include <stop_token>

namespace vosa::content {

// What became of a package's download, with enough to tell the log.
struct PackageDownload {
    enum class Outcome {
        stored,
        refused,     // not an https address, or not a package's name: nothing was asked
        noReply,     // the transport failed
        badStatus,   // a reply, but not with status 200
        failedCheck, // the bytes are not those that the name promises
        notWritten,  // the file could not be written
    };

    Outcome outcome = Outcome::refused;
    std::optional<int> status; // of the reply, when one came
    std::string detail;        // why it failed
};

// The last segment of an https address, if it has the form of a package's name.
std::optional<std::string> packageNameOf(std::string_view address);

// For a worker: fetches the package over https, with the server's certificate and name verified, and stores it as
// the target once its bytes match the target's name. Anything else stores nothing.
PackageDownload downloadPackage(const std::string& address, const host::Path& target, const data::CaBundle& caBundle,
                                const std::stop_token& stop);

} // namespace vosa::content
