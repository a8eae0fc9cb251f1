#pragma once

#include "app/screen.h"

namespace vosa::app {

// Invites feedback, and opens the survey form in the browser. The app collects none itself.
class Feedback final : public Screen {
public:
    explicit Feedback(const Context& context);
};

} // namespace vosa::app
