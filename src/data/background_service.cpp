#include "data/background_service.h"

#include "data/data_manager.h"
#include "data/reply.h"

namespace vosa::data {
namespace {

void apply(const PublicSettings& config, host::ServiceProperties& properties) {
    const auto take = [](double& property, Maybe<double> value) { property = value.value_or(property); };
    if (const auto& metrics = config.metrics) {
        take(properties.ping_timer_interval, metrics->ping_timer_interval);
        take(properties.poll_timer_interval, metrics->poll_timer_interval);
        take(properties.location_significant_distance, metrics->location_significant_distance);
        take(properties.battery_level_threshold, metrics->battery_level_threshold);
    }
    if (const auto& positioning = config.positioning) {
        take(properties.location_update_interval, positioning->location_update_interval);
        take(properties.location_fastest_interval, positioning->location_fastest_interval);
        take(properties.max_accepted_accuracy, positioning->max_accepted_accuracy);
        take(properties.max_accepted_acceleration, positioning->max_accepted_acceleration);
        take(properties.max_accepted_drift_distance, positioning->max_accepted_drift_distance);
        take(properties.max_accepted_location_age, positioning->max_accepted_location_age);
        take(properties.max_accepted_fixing_time, positioning->max_accepted_fixing_time);
    }
}

} // namespace

void BackgroundService::addBgService(Restart restart, Done handedOver) {
    if (!manager_.session.isAuthenticated())
        return;
    const bool wasRunning = restart == Restart::forced && isConnected_;
    if (wasRunning)
        bgservice_->stop();

    isConnected_ = false;
    bgservice_ = host::services().newBGService();
    if (!bgservice_)
        return;
    bgservice_->onConnected = [this, handedOver] { connected(handedOver); };
    bgservice_->start();
    bgservice_->bind();

    // A pause may be the app's last moment, too soon for the connection.
    if (wasRunning && !host::isIos())
        handOver(manager_.people.getMyDevice(), handedOver);
}

void BackgroundService::connected(const Done& handedOver) {
    if (!manager_.session.isAuthenticated())
        return;
    isConnected_ = true;
    const auto own = manager_.people.getMe();
    if (!own)
        return;
    handOver(own->device, handedOver);

    while (!bgservicequeue_.empty() && bgservice_) {
        const Work work = std::move(bgservicequeue_.back());
        bgservicequeue_.pop_back();
        const auto service = bgservice_; // the work may restart it
        work(*service);
    }
}

void BackgroundService::handOver(const Ref<Device>& device, const Done& handedOver) {
    const auto segments = publicSegments(device);
    bgServiceAdded_ = segments && bgservice_->setProperties(propertiesFor(*device, *segments));
    if (!segments)
        return;
    manager_.stores.users->info->hash = device->hash;
    handedOver();
}

host::ServiceProperties BackgroundService::propertiesFor(const Device& device, const std::string& segments) const {
    const std::string open = manager_.gateway.baseurl + "/api/public";
    host::ServiceProperties properties{
        .user_id = device.id->text(),
        .device_hash = *device.hash,
        .metrics_url = fmt::format("{}/devices/{}/metrics", open, segments),
        .location_url = fmt::format("{}/positioning/devices/{}/positions", open, segments),
        .geofence_url = open + "/geofences/${geofenceId}/events",
        .ping_url = fmt::format("{}/devices/{}/presence", open, segments),
        .ping_cookie = manager_.session.authCookie(),
        .version_date = std::string(kVersionDate),
        .logging = !host::inLive(),
    };
    if (const auto& config = manager_.stores.settings->config)
        apply(*config, properties);
    return properties;
}

void BackgroundService::stop() {
    isConnected_ = bgServiceAdded_ = false;
    bgservicequeue_.clear();
    if (bgservice_)
        bgservice_->stop();
}

void BackgroundService::forgetAccount() {
    if (isConnected_)
        bgservice_->removeGeofences();
    bgservicequeue_.clear();
    bgServiceAdded_ = false;
}

void BackgroundService::whenConnected(Work work) {
    if (isConnected_)
        whenMade(std::move(work));
    else if (manager_.session.isAuthenticated())
        bgservicequeue_.push_back(std::move(work));
}

void BackgroundService::whenMade(Work work) {
    if (!manager_.session.isAuthenticated())
        return;
    if (const auto service = bgservice_)
        work(*service);
    else
        bgservicequeue_.push_back(std::move(work));
}

void BackgroundService::getPublicSettings(Done done) {
    manager_.gateway.send({.path = "/api/public/settings"}, [this, done](const Reply& reply) {
        if (auto config = reply.record<PublicSettings>(); config && config->metrics && config->positioning)
            manager_.stores.settings.set(&SettingsDocument::config, std::move(config));
        if (!reply.isRefused())
            done();
    });
}

} // namespace vosa::data
