#pragma once

#include "app/common.h"
#include "widgets/controls/toggle_button.h"

namespace vosa::app {

// A switch for something that the gateway allows or blocks. It flips at once on a tap, and its owner sets it back if
// the gateway refuses.
class AccessSwitch final : public widgets::ToggleButton {
public:
    explicit AccessSwitch(bool allowed) : ToggleButton(Options{.status = allowed}) {}

    // With no `hasClicked`.
    void set(bool allowed) {
        if (allowed != status())
            setStatus(allowed);
    }

    // For a reply, which may come after the switch has gone.
    Callback<void()> setterTo(bool allowed) {
        return guarded([this, allowed] { set(allowed); });
    }

    // Faint, it takes no taps, whoever activates it.
    void disable(double faintAlpha) { alpha = faintAlpha; }
    bool isEnabled() const { return alpha == 1; }
};

} // namespace vosa::app
