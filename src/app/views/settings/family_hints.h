#pragma once

#include "app/screen.h"

namespace vosa::app {

// A switch for each of a member's geofences: whether I am told when they enter or leave it.
class FamilyHints final : public Screen {
public:
    explicit FamilyHints(const Context& context);
};

} // namespace vosa::app
