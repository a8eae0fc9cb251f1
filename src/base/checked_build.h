#pragma once

namespace vosa {

// How many times longer a build with a checker takes over the app's own code, which checks every access: what a bound
// on processor time allows it. The thread checker, which only scripts/tsan builds, is by far the slower.
#if defined(__SANITIZE_THREAD__)
inline constexpr int kCheckedSlowdown = 10;
#elif defined(__SANITIZE_ADDRESS__)
inline constexpr int kCheckedSlowdown = 3;
#else
inline constexpr int kCheckedSlowdown = 1;
#endif

} // namespace vosa
