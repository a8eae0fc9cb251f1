#pragma once

#include "app/common.h"
#include "app/context.h"
#include "widgets/containers/screen_hooks.h"

namespace vosa::app {

// What a tab or an overlay shows. A tab builds its screen each time it opens and drops it a moment after it has closed,
// so whatever must last belongs to the data manager. The screen fades in for a second and is then activated as a whole.
class Screen : public scene::Node, public widgets::ScreenHooks {
public:
    // While it is, a pull-down does not fade the screen's overlay.
    virtual bool isTyping() const { return false; }

protected:
    Screen(std::string identifier, Context context) : Node(std::move(identifier)), context_(std::move(context)) {}

    const Context context_;
};

// The screen of that name, or else an empty one.
std::shared_ptr<Screen> makeScreen(std::string_view name, const Context& context);

} // namespace vosa::app
