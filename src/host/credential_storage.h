#pragma once

#include <optional>
#include <string>

namespace vosa::host {

// The platform's protected storage for secrets.
class CredentialStorage {
public:
    virtual ~CredentialStorage() = default;

    virtual void write(const std::string& key, const std::string& secret) = 0;
    virtual std::optional<std::string> read(const std::string& key) = 0;
    virtual void remove(const std::string& key) = 0;
};

} // namespace vosa::host
