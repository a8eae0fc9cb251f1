#pragma once

namespace vosa::bench {

// The least that a frame can cost in this window: a clear, one blended picture over the whole screen, and a swap.
// Everything else is measured against it.
int runFloor(int frames);

} // namespace vosa::bench
