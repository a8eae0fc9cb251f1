#pragma once

#include "scene/node.h"

namespace vosa::widgets {

// How a carousel poses an item by its distance from the centre, which is counted in screens.
//
//     row->setTransition({.name = "move", .show = {{Pose::x, slot, 0}}, .hide = {{Pose::x, 0, -slot}}});
struct Transition {
    enum class Target { x, y, z, scaleX, scaleY, rotateX, rotateY, rotateZ, alpha, transitionValue };

    struct Entry {
        Target target;
        double startposition;
        double endposition;
        scene::Easing func = scene::linear;
    };

    // Gives the `transition_value` that it set, if an entry sets one.
    std::optional<double> apply(scene::Node& item, double distance) const;

    std::string name;
    std::vector<Entry> show;   // after the centre: at the start at distance 1, and at the end at 0
    std::vector<Entry> hide;   // before it: at the start at distance 0, and at the end at -1
    bool reverse_draw = false; // earlier items cover later ones
};

using Pose = Transition::Target;

// An item of a vertical carousel that takes `Pose::transitionValue`, for its owner to drive an effect with.
class TransitionItem : public scene::Node {
public:
    using Node::Node;

    double transition_value = 0;
};

} // namespace vosa::widgets
