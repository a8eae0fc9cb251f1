#pragma once

#include "scene/image.h"

namespace vosa::app::activities {

// Turns below the header while older messages are on their way.
class PageSpinner final : public scene::Image {
public:
    PageSpinner();

    // Fades out, still turning, and removes itself.
    void leave();

private:
    void turn();
};

} // namespace vosa::app::activities
