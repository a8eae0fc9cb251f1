#include "data/usage.h"

#include "data/data_manager.h"
#include "data/reply.h"

#include <ranges>

namespace vosa::data {
namespace {

struct Metrics final : Record {
    Maybe<Id> deviceId;
    Maybe<double> batteryLevel;
    Maybe<double> volumeLevel;

    std::span<const Field> fields() const override {
        static constexpr Field kFields[] = {VOSA_FIELD(deviceId), VOSA_FIELD(batteryLevel), VOSA_FIELD(volumeLevel)};
        return kFields;
    }
};

// The gateway has "device" here, and "devices" everywhere else.
std::string mobileDataPath(const Person& person) {
    return fmt::format("/api/device/{}/mobiledata", segment(person.deviceId()));
}

} // namespace

void Usage::getUserDataUsage(const Ref<Person>& person, Done done) {
    if (!person || !person->id || person->level() <= Level::read)
        return;
    manager_.gateway.send({.path = mobileDataPath(*person)}, [this, person, done](const Reply& reply) {
        if (auto usage = reply.record<DataUsage>()) {
            person->dataUsage = std::move(usage);
            manager_.people.refresh(person);
        }
        done();
    });
}

void Usage::disableMobileInternet(const Person& person, Access access, Got<bool> done) {
    if (const auto stored = manager_.people.getUser(person))
        setAccess(stored, mobileDataPath(*stored), access, std::move(done));
}

void Usage::disableAllInternet(const Person& person, Access access, Got<bool> done) {
    if (const auto stored = manager_.people.getUser(person))
        setAccess(stored, fmt::format("/api/devices/{}/data", segment(stored->deviceId())), access, std::move(done));
}

void Usage::setAccess(const Ref<Person>& person, const std::string& path, Access access, Got<bool> done) {
    manager_.gateway.send(
        {.method = "PUT", .path = path + (access == Access::blocked ? "/block" : "/unblock"), .subject = path},
        [this, person, done](const Reply& reply) {
            getUserDataUsage(manager_.people.getUser(*person));
            done(reply.succeeded());
        });
}

void Usage::getFamilyMetrics(Done done, HttpsRequest::Frames frames) {
    manager_.gateway.send({.path = "/api/devices/metrics/values", .frames = frames},
                          [this, done, frames](const Reply& reply) {
                              const RepaintIfRecordsChange repaint(manager_, frames);
                              // Backwards, so that a device's first entry is the one that stays.
                              const auto entries = reply.list<Metrics>();
                              for (const auto& entry : entries | std::views::reverse) {
                                  for (const auto& person : manager_.people.ownersOf(entry->deviceId)) {
                                      person->batteryLevel = entry->batteryLevel;
                                      person->volumeLevel = entry->volumeLevel;
                                  }
                              }
                              done();
                          });
}

} // namespace vosa::data
