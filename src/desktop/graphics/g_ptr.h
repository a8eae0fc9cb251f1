#pragma once

#include "base/c_ptr.h"

#include <glib-object.h>

namespace vosa::desktop {

// Owns one reference to a GObject.
template <class T>
using GPtr = CPtr<T, g_object_unref>;

} // namespace vosa::desktop
