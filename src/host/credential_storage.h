#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vosa::host {

// The platform's protected storage for secrets, called on the app thread. A keyring may first ask the user for its
// password, for as long as the user takes, so no call waits for it: a write or a removal is known to the storage at
// once and reaches the keyring later, and a read is answered once the keyring has, on the app thread, which may be
// before `read` returns.
class CredentialStorage {
public:
    using Answer = std::function<void(const std::optional<std::string>& secret)>;

    virtual ~CredentialStorage() = default;

    virtual void write(const std::string& key, const std::string& secret) = 0;
    virtual void read(const std::string& key, Answer answer) = 0;
    virtual void remove(const std::string& key) = 0;
};

} // namespace vosa::host
