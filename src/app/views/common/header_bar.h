#pragma once

#include "app/common.h"

namespace vosa::app {

// The band across the top of a screen, with its title in capitals. Add it after the list that scrolls beneath it.
class HeaderBar final : public scene::Node {
public:
    static constexpr double kHeight = 120;

    explicit HeaderBar(std::string_view title);

    // With a title in another style, or with none.
    explicit HeaderBar(std::shared_ptr<scene::Node> title);
};

} // namespace vosa::app
