#pragma once

#include "scene/scene.h"

namespace vosa::app {

// Held while one of the phone's own pickers covers the app. The scene comes back when it is let go, even if that is
// because the screen which opened the picker has gone.
class PickerInFront {
public:
    enum class Scene { hidden, shown };

    explicit PickerInFront(Scene scene = Scene::hidden) : root_(scene::Scene::instance().current()) {
        host::requestRepaint();
        setPriority(kWhilePicking);
        root_->visible = scene == Scene::shown;
    }
    PickerInFront(const PickerInFront&) = delete;

    ~PickerInFront() {
        if (root_)
            root_->visible = true;
        setPriority(kAfterwards);
        host::requestRepaint();
    }

private:
    static constexpr int kWhilePicking = -18;
    static constexpr int kAfterwards = 18;

    static void setPriority(int nice) {
        if (!host::isIos())
            host::sys().setPriority(nice);
    }

    Weak<scene::Node> root_;
};

} // namespace vosa::app
