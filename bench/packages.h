#pragma once

namespace vosa::bench {

// Nine kinds of chunk, each run as a package's constructor and in a bare state of the same library, in interleaved
// rounds: each kind's processor time in each, and the median of the rounds' ratios of the package's to the bare one's.
int runChunks(int rounds);

// A package of 2000 nodes, each with an empty `step`: the app thread's processor time a frame.
int runSteps(int frames);

} // namespace vosa::bench
