#include "app/views/home/level_strip.h"

#include "app/views/home/row_parts.h"

namespace vosa::app {
namespace {

constexpr double kFull = 100;
constexpr double kGaugeX = 100;
constexpr double kIconY = -10;
constexpr double kCaptionY = 24;
constexpr double kCaptionFont = 16;
constexpr double kUnknownAlpha = 0.2;

// Each bound belongs to the icon below it.
struct Gauge {
    std::array<double, 4> bounds;
    std::array<const char*, 5> icons;

    const char* iconFor(double level) const {
        return icons[static_cast<std::size_t>(std::ranges::lower_bound(bounds, level) - bounds.begin())];
    }
};

constexpr Gauge kVolume{{0, 25, 60, 90},
                        {"icons/sound_off.png", "icons/sound_ultraLow.png", "icons/sound_low.png",
                         "icons/sound_medium.png", "icons/sound_high.png"}};
constexpr Gauge kBattery{{20, 40, 75, 95},
                         {"icons/battery_veryLow.png", "icons/battery_low.png", "icons/battery_medium.png",
                          "icons/battery_high.png", "icons/battery_full.png"}};

} // namespace

LevelStrip::LevelStrip(Maybe<double> volumeLevel, Maybe<double> batteryLevel)
    : Node("levels", {screenWidth(), kHeight}) {
    const auto& texts = translations().internet;
    addGauge(volumeIcon(volumeLevel.value_or(kFull)), volumeLevel.has_value(), texts.volume, -kGaugeX);
    addGauge(batteryIcon(batteryLevel.value_or(kFull)), batteryLevel.has_value(), texts.battery, kGaugeX);
    addShadow(*this);
}

void LevelStrip::addGauge(const char* icon, bool known, const std::string& caption, double x) {
    const auto picture = add<scene::Image>(icon);
    picture->moveTo(x, kIconY);
    picture->alpha = known ? 1 : kUnknownAlpha;
    add(makeLine(caption, {.fontsize = kCaptionFont, .font = fonts().helvetica_thin}))->moveTo(x, kCaptionY);
}

const char* volumeIcon(double level) {
    return kVolume.iconFor(level);
}

const char* batteryIcon(double level) {
    return kBattery.iconFor(level);
}

} // namespace vosa::app
