#pragma once

#include "host/credential_storage.h"
#include "host/log.h"

#include <map>

struct _GError;

namespace vosa::desktop {

// Secrets in the desktop's keyring, apart for each documents folder. Where there is no keyring they last for this run:
// they are never written to a file.
class SecretService final : public host::CredentialStorage {
public:
    SecretService(std::string documents, host::LoBridgeFunctions& log) : documents_(std::move(documents)), log_(log) {}

    void write(const std::string& key, const std::string& secret) override;
    std::optional<std::string> read(const std::string& key) override;
    void remove(const std::string& key) override;

private:
    void giveUpAfter(_GError* error);

    std::string documents_;
    host::LoBridgeFunctions& log_;
    bool available_ = true;
    std::map<std::string, std::optional<std::string>> known_; // what has been read or written in this run
};

} // namespace vosa::desktop
