#include "desktop/services/sdl_devices.h"

#include "base/c_ptr.h"

#include <SDL.h>

namespace vosa::desktop {
namespace {

constexpr float kStrength = 0.6f;

bool ensureStarted(Uint32 part) {
    return SDL_WasInit(part) || SDL_InitSubSystem(part) == 0;
}

class SdlSensor final : public host::SensorHandle {
public:
    explicit SdlSensor(SDL_Sensor* sensor) : sensor_(sensor) {}

    void setEnabled(bool enabled) override { enabled_ = enabled; }

    host::SensorReading read() override {
        std::array<float, 3> values{};
        if (enabled_ && SDL_SensorGetData(sensor_.get(), values.data(), values.size()) == 0)
            std::ranges::copy(values, last_.begin());
        return last_;
    }

private:
    CPtr<SDL_Sensor, SDL_SensorClose> sensor_;
    bool enabled_ = false;
    host::SensorReading last_{};
};

} // namespace

std::unique_ptr<host::SensorHandle> SdlSensors::startSensor(host::SensorType type) {
    const bool known = type == host::SensorType::accelerometer || type == host::SensorType::gyroscope;
    if (!known || !ensureStarted(SDL_INIT_SENSOR))
        return nullptr;
    const SDL_SensorType wanted = type == host::SensorType::gyroscope ? SDL_SENSOR_GYRO : SDL_SENSOR_ACCEL;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_Sensor* sensor = SDL_SensorGetDeviceType(i) == wanted ? SDL_SensorOpen(i) : nullptr)
            return std::make_unique<SdlSensor>(sensor);
    }
    // While it runs, SDL may poll where it could sleep.
    if (SDL_NumSensors() == 0)
        SDL_QuitSubSystem(SDL_INIT_SENSOR);
    return nullptr;
}

void SdlVibra::vibrate(Milliseconds duration) {
    if (!device_ && ensureStarted(SDL_INIT_HAPTIC) && SDL_NumHaptics() > 0) {
        if (SDL_Haptic* opened = SDL_HapticOpen(0))
            device_.reset(opened, SDL_HapticClose);
    }
    if (device_ && SDL_HapticRumbleInit(device_.get()) == 0)
        SDL_HapticRumblePlay(device_.get(), kStrength, static_cast<Uint32>(duration.count()));
}

} // namespace vosa::desktop
