#include "host/sensors.h"

#include "host/runtime.h"

namespace vosa::host {
namespace {

auto stopped() {
    return failure("Sensor has been stopped");
}

} // namespace

Result<Sensor> Sensor::start(SensorType type) {
    auto handle = services().sensors.startSensor(type);
    if (!handle)
        return failure("Error while initializing sensor, sensorId: {}", static_cast<int>(type));
    // Some devices deliver nothing until they have been told twice.
    handle->setEnabled(true);
    handle->setEnabled(true);
    return Sensor(std::move(handle));
}

Result<SensorReading> Sensor::getSensorData() {
    if (!handle_)
        return stopped();
    return handle_->read();
}

Result<> Sensor::enableSensor() {
    if (!handle_)
        return stopped();
    handle_->setEnabled(true);
    return {};
}

void Sensor::disableSensor() {
    if (handle_)
        handle_->setEnabled(false);
}

void SharedSensor::startAccelerometer(SensorType type) {
    stopAccelerometer();
    if (auto started = Sensor::start(type))
        sensor_ = std::move(*started);
}

void SharedSensor::enableAccelerometer() {
    if (sensor_)
        sensor_->enableSensor();
}

void SharedSensor::disableAccelerometer() {
    if (sensor_)
        sensor_->disableSensor();
}

Result<SensorReading> SharedSensor::getAccelerometerData() {
    if (!sensor_)
        return stopped();
    return sensor_->getSensorData();
}

} // namespace vosa::host
