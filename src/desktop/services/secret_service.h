#pragma once

#include "host/credential_storage.h"
#include "host/event_queue.h"
#include "host/log.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

struct _GCancellable;
struct _GError;

namespace vosa::desktop {

// Secrets in the desktop's keyring, apart for each documents folder. The keyring may ask the user for its password,
// or to make a keyring, before it answers, so a thread of this service's own talks to it, one call after another, and
// the app thread never waits: it knows what it wrote at once, and hears what it read in an event. Where there is no
// keyring, or its dialog is cancelled, secrets last for this run: they are never written to a file.
class SecretService final : public host::CredentialStorage {
public:
    struct Options {
        // How long the end of the app waits for the keyring to take what it was given, before it gives up on it.
        std::chrono::milliseconds lastCalls{3000};
    };

    SecretService(std::string documents, host::LoBridgeFunctions& log, host::EventQueue& events)
        : SecretService(std::move(documents), log, events, Options{}) {}
    SecretService(std::string documents, host::LoBridgeFunctions& log, host::EventQueue& events, Options options);
    ~SecretService() override;

    void write(const std::string& key, const std::string& secret) override;
    void read(const std::string& key, Answer answer) override;
    void remove(const std::string& key) override;

private:
    using Call = std::function<void()>; // runs on the keyring's thread

    void call(Call call);
    void serve();
    bool succeeded(bool done, _GError* error);
    void heard(const std::string& key, const std::optional<std::string>& secret);

    const std::string documents_;
    host::LoBridgeFunctions& log_;
    host::EventQueue& events_;
    const Options options_;

    // The app thread's
    std::map<std::string, std::optional<std::string>> known_; // what has been read or written in this run
    std::map<std::string, std::vector<Answer>> waiting_;      // reads that the keyring has yet to answer
    std::shared_ptr<const void> alive_ = std::make_shared<char>();

    // Shared with the keyring's thread
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Call> calls_;
    bool busy_ = false;
    bool ending_ = false;
    _GCancellable* cancellable_;

    bool available_ = true; // the keyring's thread's: false once a call has failed
    std::thread thread_;
};

} // namespace vosa::desktop
