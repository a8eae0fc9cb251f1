#include "widgets/containers/transition.h"

#include <cmath>

namespace vosa::widgets {
namespace {

void set(scene::Node& item, Pose target, double value) {
    switch (target) {
    case Pose::x: item.position.x = value; break;
    case Pose::y: item.position.y = value; break;
    case Pose::z: item.position.z = value; break;
    case Pose::scaleX: item.scale.x = value; break;
    case Pose::scaleY: item.scale.y = value; break;
    case Pose::rotateX: item.rotate.x = value; break;
    case Pose::rotateY: item.rotate.y = value; break;
    case Pose::rotateZ: item.rotate.z = value; break;
    case Pose::alpha: item.alpha = value; break;
    case Pose::transitionValue:
        if (auto* driven = dynamic_cast<TransitionItem*>(&item))
            driven->transition_value = value;
        break;
    }
}

} // namespace

std::optional<double> Transition::apply(scene::Node& item, double distance) const {
    const bool showing = distance >= 0;
    const double progress = std::abs(showing ? 1 - distance : distance);
    std::optional<double> transitionValue;
    for (const Entry& entry : showing ? show : hide) {
        const double value = entry.func(entry.startposition, entry.endposition, progress);
        set(item, entry.target, value);
        if (entry.target == Pose::transitionValue)
            transitionValue = value;
    }
    return transitionValue;
}

} // namespace vosa::widgets
