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

SecretService::SecretService(std::string documents, host::LoBridgeFunctions& log, host::EventQueue& events,
                             Options options)
    : documents_(std::move(documents)), log_(log), events_(events), options_(options),
      cancellable_(g_cancellable_new()), thread_([this] { serve(); }) {}

// What the keyring has yet to take is waited for a little, so that a sign-on just made is kept; but a keyring that is
// asking for its password holds the end no longer than that.
SecretService::~SecretService() {
    std::unique_lock lock(mutex_);
    ending_ = true;
    changed_.notify_all();
    if (!changed_.wait_for(lock, options_.lastCalls, [this] { return calls_.empty() && !busy_; }))
        g_cancellable_cancel(cancellable_);
    lock.unlock();
    thread_.join();
    g_object_unref(cancellable_);
}

void SecretService::write(const std::string& key, const std::string& secret) {
    // The app saves its settings often, and most times with the same secret.
    if (std::exchange(known_[key], secret) == secret)
        return;
    call([this, key, secret] {
        if (!available_)
            return;
        GError* error = nullptr;
        const bool stored = secret_password_store_sync(&kSchema, SECRET_COLLECTION_DEFAULT, "V.OSA sign-on",
                                                       secret.c_str(), cancellable_, &error, "documents",
                                                       documents_.c_str(), "key", key.c_str(), nullptr);
        succeeded(stored, error);
    });
}

void SecretService::read(const std::string& key, Answer answer) {
    if (const auto known = known_.find(key); known != known_.end())
        return answer(known->second);
    auto& waiting = waiting_[key];
    waiting.push_back(std::move(answer));
    if (waiting.size() > 1)
        return;
    call([this, key, alive = std::weak_ptr(alive_)] {
        std::optional<std::string> secret;
        if (available_) {
            GError* error = nullptr;
            const CPtr<char, secret_password_free> found(secret_password_lookup_sync(
                &kSchema, cancellable_, &error, "documents", documents_.c_str(), "key", key.c_str(), nullptr));
            if (succeeded(true, error) && found)
                secret = found.get();
        }
        events_.post([this, alive, key, secret] {
            if (!alive.expired())
                heard(key, secret);
        });
    });
}

void SecretService::remove(const std::string& key) {
    const bool knownToBeGone = known_.contains(key) && !known_[key];
    known_[key].reset();
    if (knownToBeGone)
        return;
    call([this, key] {
        if (!available_)
            return;
        GError* error = nullptr;
        // Says false where there was nothing to clear, which is no failure.
        secret_password_clear_sync(&kSchema, cancellable_, &error, "documents", documents_.c_str(), "key", key.c_str(),
                                   nullptr);
        succeeded(true, error);
    });
}

// A write or a removal made meanwhile is newer than what the keyring said.
void SecretService::heard(const std::string& key, const std::optional<std::string>& secret) {
    const std::optional<std::string> value = known_.try_emplace(key, secret).first->second;
    for (const Answer& answer : std::exchange(waiting_[key], {}))
        answer(value);
}

void SecretService::call(Call call) {
    const std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
    changed_.notify_all();
}

void SecretService::serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !calls_.empty() || ending_; });
        if (calls_.empty())
            return;
        const Call next = std::move(calls_.front());
        calls_.pop_front();
        busy_ = true;
        lock.unlock();
        next();
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

// The first failure is the last: a keyring that is missing, or whose dialog was cancelled, is not asked again.
bool SecretService::succeeded(bool done, GError* error) {
    if (done && !error)
        return true;
    available_ = false;
    const char* what = g_cancellable_is_cancelled(cancellable_)
                           ? "The app ended before the keyring answered, so it may not have kept the sign-on"
                           : "No keyring, so the sign-on is kept for this run only";
    log_.loLog(host::LogLevel::info, fmt::format("{}: {}", what, error ? error->message : "its dialog was cancelled"));
    if (error)
        g_error_free(error);
    return false;
}

} // namespace vosa::desktop
