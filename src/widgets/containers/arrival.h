#pragma once

namespace vosa::widgets {

// How a container gets to where its owner sends it.
enum class Arrival { eased, instant };

} // namespace vosa::widgets
