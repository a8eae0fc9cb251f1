/*
 * Lets a test play the device: it sets the members that the fakes answer from, and reads those
 * that they write to. Calls take effect at once, except that push messages and timer events go
 * through an event queue and the keyring can be made to wait. Some fakes hold only a reference to
 * a queue, a clock or a record, which must outlive them. No timer runs by itself: `tick` has to be
 * called after the clock has moved.
 */
#pragma once

#include "base/lifetime.h"
#include "host/analytics.h"
#include "host/credential_storage.h"
#include "host/global_touch.h"
#include "host/heap_info.h"
#include "host/intent_manager.h"
#include "host/iphone.h"
#include "host/keyboard.h"
#include "host/location.h"
#include "host/push_notifications.h"
#include "host/sensors.h"
#include "host/sys.h"
#include "host/timer.h"
#include "host/vibra.h"

#include <map>
#include <set>
#include <stdexcept>
#include <utility>

// The simple services of a phone that is not there. Each keeps what the app asked of it in plain members.
namespace vosa::test {

struct FakeTouch final : host::GlobalTouchFunctions {
    void start() override {
        // A broken screen throws before `started` is set, so it never counts as started by this
        // call.
        if (broken)
            throw std::runtime_error("The touch screen does not answer");
        started = true;
    }
    void stop() override { started = false; }

    bool started = false;
    bool broken = false;
};

struct FakeKeyboard final : host::KeyboardFunctions {
    void show() override { shown = true; }
    // The type and the label stay as last set, whether the keyboard is shown or not.
    void hide() override { shown = false; }
    void setType(host::KeyboardType wanted) override { type = wanted; }
    void setAction(std::string_view label) override { action = label; }

    bool shown = false;
    host::KeyboardType type = host::KeyboardType::standard;
    std::string action;
};

struct FakeAnalytics final : host::AnalyticsFunctions {
    void createTracker(std::string_view id) override { trackerId = id; }
    void sendAppView(std::string_view screen) override { views.emplace_back(screen); }
    void sendTiming(std::string_view category, Duration time, std::string_view name, std::string_view label) override {
        // Joined into one string, so that a test can compare a whole entry at once.
        timings.push_back(fmt::format("{}|{}|{}|{}", category, time.count(), name, label));
    }
    void sendEvent(std::string_view category, std::string_view action, std::string_view label, double value) override {
        events.push_back(fmt::format("{}|{}|{}|{}", category, action, label, value));
    }

    std::string trackerId;
    std::vector<std::string> views;
    std::vector<std::string> timings; // "Fetch|250|main.home.wifi|Wifi list"
    std::vector<std::string> events;  // "Clicks|main|Open card|0"
};

// A keyring that answers at once, or, while `late` is set, only when the test has it answer: one that asks for its
// password, and waits for the user.
struct FakeCredentials final : host::CredentialStorage {
    void write(const std::string& key, const std::string& secret) override {
        // The key and the secret are captured by value, since the call may run long after the
        // arguments are gone.
        ask([this, key, secret] { secrets[key] = secret; });
    }
    void remove(const std::string& key) override {
        ask([this, key] { secrets.erase(key); });
    }
    void read(const std::string& key, Answer answer) override {
        // Looks the key up when it answers, not when it is asked, so it sees a write that was
        // asked for before it. A missing key gives no value.
        ask([this, key, answer] { answer(secrets.contains(key) ? std::optional(secrets[key]) : std::nullopt); });
    }

    // Does what was asked, in order.
    void answer() {
        // The list is emptied before the calls run, because an answer may ask for something more,
        // and adding to a list while going through it would break the loop. While `late` is set,
        // such a new request waits for the next `answer`.
        for (auto waiting = std::exchange(asked, {}); const auto& call : waiting)
            call();
    }

    bool late = false;
    std::map<std::string, std::string> secrets; // what the keyring holds
    std::vector<std::function<void()>> asked;   // while it is late

private:
    // Goes through the list even when it answers at once, so requests left over from a late spell
    // are done first, in their order.
    void ask(std::function<void()> call) {
        asked.push_back(std::move(call));
        if (!late)
            answer();
    }
};

struct FakeHeapInfo final : host::HeapInfo {
    host::HeapFigures measure() const override { return figures; }

    host::HeapFigures figures{1 << 20, 2 << 20, 3 << 20, 4 << 20, 512 << 20};
};

struct FakeIntents final : host::URLManagerFunctions {
    void dial(const std::string& number) override { dialled.push_back(number); }
    void sendSms(const std::string& to, const std::string& content) override { messages.emplace_back(to, content); }
    void sendEmail(const host::Email& email) override { emails.push_back(email); }
    void openUrl(const std::string& address) override { opened.push_back(address); }
    bool isAbleToCall() const override { return ableToCall; }

    bool ableToCall = true;
    std::vector<std::string> dialled;
    std::vector<std::pair<std::string, std::string>> messages;
    std::vector<host::Email> emails;
    std::vector<std::string> opened;
};

struct FakeIPhone final : host::iPhoneFunctions {
    bool excludeDirectoryFromBackup(const std::string& fullpath, bool exclude) override {
        // The last call for a path counts.
        excluded[fullpath] = exclude;
        return true;
    }

    std::map<std::string, bool> excluded;
};

struct FakePush final : host::PushNotificationsFunctions {
    explicit FakePush(host::EventQueue& queue) : events(queue) {}

    // Hands the messages over and forgets them, so each is given once: after two arrivals the
    // first call returns both and the next returns none. The installation id, by contrast, stays.
    std::vector<std::string> getPushData() override { return std::exchange(pending, {}); }
    std::optional<std::string> getDeviceToken() override { return std::exchange(openedBy, std::nullopt); }
    bool pushHasBeenOpened() override { return std::exchange(opened, false); }
    std::optional<std::string> getInstallationId() override { return installationId; }
    void subscribeToChannel(const std::string& channel) override { channels.push_back(channel); }

    void arrive(std::string payload) {
        // Stored before the event is posted, so that whoever handles it finds the payload.
        pending.push_back(std::move(payload));
        onPushNotification.post(events);
    }

    host::EventQueue& events;
    std::vector<std::string> pending;
    std::optional<std::string> openedBy;
    bool opened = false; // what the iOS form asks
    std::optional<std::string> installationId = "test-installation";
    std::vector<std::string> channels;
};

struct FakeSensors final : host::SensorFunctions {
    // Its lifetime is the record: the type is in `running` from construction to destruction,
    // whether enabled or not. The `FakeSensors` must outlive it.
    struct Running final : host::SensorHandle {
        Running(FakeSensors& all, host::SensorType kind) : sensors(all), type(kind) { sensors.running.insert(type); }
        // Erases one entry through its iterator. Erasing by type would drop them all: with two
        // accelerometer handles, the end of one must leave one running.
        ~Running() override { sensors.running.erase(sensors.running.find(type)); }

        // Reads the map at each call, so a test can change a reading while the sensor runs. Until
        // it is enabled, a handle gives an empty reading.
        host::SensorReading read() override { return enabled ? sensors.readings[type] : host::SensorReading{}; }
        void setEnabled(bool on) override { enabled = on; }

        FakeSensors& sensors;
        host::SensorType type;
        bool enabled = false;
    };

    std::unique_ptr<host::SensorHandle> startSensor(host::SensorType type) override {
        // A test takes a sensor off the device by erasing its reading, and the caller then gets
        // null.
        return readings.contains(type) ? std::make_unique<Running>(*this, type) : nullptr;
    }

    // The device has the sensors that have a reading.
    std::map<host::SensorType, host::SensorReading> readings{{host::SensorType::accelerometer, {0, 9.81, 0}},
                                                             {host::SensorType::gyroscope, {}}};
    std::multiset<host::SensorType> running;
};

struct FakeLocationManager final : host::LocationManager, Lifetime {
    explicit FakeLocationManager(const std::optional<host::Location>& source) : fix(source) {}

    std::vector<std::string> getProviders() override { return providers; }
    // Gives the same fix whichever provider is asked for.
    std::optional<host::Location> lastFix(const std::string&) override { return fix; }

    // Refers to the test's own value, so a fix that is set or cleared there shows at the next
    // call.
    const std::optional<host::Location>& fix;
    std::vector<std::string> providers{"gps"};
};

struct FakeVibra final : host::Vibra, Lifetime {
    explicit FakeVibra(std::vector<Milliseconds>& record) : vibrations(record) {}

    void vibrate(Milliseconds duration) override { vibrations.push_back(duration); }

    // The record lives outside, so several handles can add to one list and it remains after they
    // are gone.
    std::vector<Milliseconds>& vibrations;
};

struct FakeTimer final : host::Timer, Lifetime {
    explicit FakeTimer(const host::SysFunctions& clock) : sys(clock) {}

    void start(Milliseconds every, Repeat repeat) override {
        // Holds a point in time, not a countdown. Starting again replaces both the time and the
        // period.
        due = sys.timestamp() + every;
        period = repeat == Repeat::looped ? std::optional(every) : std::nullopt;
    }
    void stop() override { due.reset(); }

    // Posts at most one event a call, however much time has passed, and a timer due exactly now
    // counts as due.
    void tick(host::EventQueue& events) {
        if (!due || *due > sys.timestamp())
            return;
        // A looped timer counts its next period from now, not from when it was due: with a period
        // of 10 ms and ticks at 16 and 32, it fires at 16, is next due at 26 and fires at 32. It
        // is set before the event is posted, so that a handler which stops or restarts the timer
        // has the last word.
        due = period ? std::optional(sys.timestamp() + *period) : std::nullopt;
        onTimerEvent.postFor(frame, events);
    }

    const host::SysFunctions& sys;
    std::optional<Timestamp> due;
    std::optional<Milliseconds> period;
};

} // namespace vosa::test
