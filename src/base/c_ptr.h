#pragma once

#include <memory>

namespace vosa {

template <auto release>
struct Releaser {
    void operator()(auto* object) const { release(object); }
};

// Owns an object of a C library: `CPtr<cairo_t, cairo_destroy>`.
template <class T, auto release>
using CPtr = std::unique_ptr<T, Releaser<release>>;

} // namespace vosa
