#include "desktop/services/secret_service.h"

#include "base/c_ptr.h"

#include <libsecret/secret.h>

namespace vosa::desktop {
namespace {

constexpr SecretSchema kSchema{
    .name = "vosa.Credential",
    .flags = SECRET_SCHEMA_NONE,
    .attributes = {{"documents", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"key", SECRET_SCHEMA_ATTRIBUTE_STRING}},
};

} // namespace

void SecretService::write(const std::string& key, const std::string& secret) {
    // The app saves its settings often, and most times with the same secret.
    if (std::exchange(known_[key], secret) == secret || !available_)
        return;
    GError* error = nullptr;
    secret_password_store_sync(&kSchema, SECRET_COLLECTION_DEFAULT, "V.OSA sign-on", secret.c_str(), nullptr, &error,
                               "documents", documents_.c_str(), "key", key.c_str(), nullptr);
    giveUpAfter(error);
}

std::optional<std::string> SecretService::read(const std::string& key) {
    if (known_.contains(key) || !available_)
        return known_[key];
    GError* error = nullptr;
    const CPtr<char, secret_password_free> secret(secret_password_lookup_sync(
        &kSchema, nullptr, &error, "documents", documents_.c_str(), "key", key.c_str(), nullptr));
    giveUpAfter(error);
    return known_[key] = secret ? std::optional<std::string>(secret.get()) : std::nullopt;
}

void SecretService::remove(const std::string& key) {
    const bool knownToBeGone = known_.contains(key) && !known_[key];
    known_[key].reset();
    if (knownToBeGone || !available_)
        return;
    GError* error = nullptr;
    secret_password_clear_sync(&kSchema, nullptr, &error, "documents", documents_.c_str(), "key", key.c_str(), nullptr);
    giveUpAfter(error);
}

void SecretService::giveUpAfter(GError* error) {
    if (!error)
        return;
    available_ = false;
    log_.loLog(host::LogLevel::info,
               fmt::format("No keyring, so the sign-on is kept for this run only: {}", error->message));
    g_error_free(error);
}

} // namespace vosa::desktop
