#pragma once

#include "host/sensors.h"
#include "host/vibra.h"

#include <memory>

struct _SDL_Haptic;

// The motion sensors and the vibrator of a machine that has them, such as a tablet or one with a game controller.
namespace vosa::desktop {

class SdlSensors final : public host::SensorFunctions {
public:
    std::unique_ptr<host::SensorHandle> startSensor(host::SensorType type) override;
};

// Quiet where there is nothing to shake.
class SdlVibra final : public host::Vibra {
public:
    void vibrate(Milliseconds duration) override;

private:
    std::shared_ptr<_SDL_Haptic> device_;
};

} // namespace vosa::desktop
