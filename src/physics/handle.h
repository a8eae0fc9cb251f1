#pragma once

#include "lua/error.h"

#include <memory>

namespace vosa::physics {

class World;

// A script's hold on a body, fixture, joint or contact. It keeps the world alive, and the world tells it when the
// object ends.
template <class T>
class Handle {
public:
    Handle(std::shared_ptr<World> world, T* object) : world_(std::move(world)), object_(object) {}

    T& get() const {
        lua::require(object_ != nullptr, "the object has been destroyed");
        return *object_;
    }

    void end() { object_ = nullptr; }

private:
    std::shared_ptr<World> world_;
    T* object_;
};

} // namespace vosa::physics
