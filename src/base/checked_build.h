#pragma once

namespace vosa {

// How many times longer the build with the address or thread checkers takes over the app's own code, which checks
// every access: what a bound on processor time allows it.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr int kCheckedSlowdown = 3;
#else
inline constexpr int kCheckedSlowdown = 1;
#endif

} // namespace vosa
