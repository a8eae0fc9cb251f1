#pragma once

#include "base/result.h"

#include <array>
#include <memory>
#include <optional>

namespace vosa::host {

enum class SensorType { accelerometer = 1, magneticField = 2, gyroscope = 4, light = 5, proximity = 8 };

using SensorReading = std::array<double, 3>;

// A sensor that the host has started. Destroying it stops it.
class SensorHandle {
public:
    virtual ~SensorHandle() = default;

    virtual SensorReading read() = 0;
    virtual void setEnabled(bool enabled) = 0;
};

class SensorFunctions {
public:
    virtual ~SensorFunctions() = default;

    // Null when the device has no such sensor.
    virtual std::unique_ptr<SensorHandle> startSensor(SensorType type) = 0;
};

// One of the device's motion and environment sensors, running until it is stopped or destroyed.
class Sensor {
public:
    static Result<Sensor> start(SensorType type);

    Result<SensorReading> getSensorData();
    Result<> enableSensor();
    void disableSensor();
    void stopSensor() { handle_.reset(); }

private:
    explicit Sensor(std::unique_ptr<SensorHandle> handle) : handle_(std::move(handle)) {}

    std::unique_ptr<SensorHandle> handle_;
};

// The one sensor that the app shares, whatever its type.
class SharedSensor {
public:
    void startAccelerometer(SensorType type = SensorType::accelerometer);
    void stopAccelerometer() { sensor_.reset(); }
    void enableAccelerometer();
    void disableAccelerometer();
    Result<SensorReading> getAccelerometerData();

private:
    std::optional<Sensor> sensor_;
};

} // namespace vosa::host
