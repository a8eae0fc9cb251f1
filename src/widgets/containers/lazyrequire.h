#pragma once

#include "widgets/containers/lazy_loader.h"

namespace vosa::widgets {

// The plain loader: its content is its child, and gives it its size.
class LazyRequire : public LazyLoader {
public:
    explicit LazyRequire(Factory factory, std::string identifier = "lazyrequire");

    void load_content() override;
};

} // namespace vosa::widgets
