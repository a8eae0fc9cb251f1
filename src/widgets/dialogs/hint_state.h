#pragma once

#include "base/signal.h"

#include <string>

namespace vosa::widgets {

// What the app remembers of its hints. It outlives every Hint.
class HintState {
public:
    virtual ~HintState() = default;

    virtual bool showHints() const = 0;

    // A hint is known by its wording. Every showing is counted.
    virtual bool isHintSeen(const std::string& text) const = 0;
    virtual void setHintSeen(const std::string& text) = 0;

    // Stores that `showHints` is false, and then emits `hintRemoved`.
    virtual void switchHintsOff() = 0;

    // Emitted when hints have been switched off or on.
    virtual Signal<>& hintRemoved() = 0;
};

} // namespace vosa::widgets
