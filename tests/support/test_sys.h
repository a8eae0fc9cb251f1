/*
 * Answers the host from fields that a test sets, and notes the host's requests in fields that a
 * test can check. Nothing is carried out: exit, for one, only raises a flag and returns. No flag
 * is lowered here either, so a test that looks for a second frame request clears the first itself.
 */
#pragma once

#include "host/sys.h"

#include <atomic>
#include <deque>
#include <random>
#include <utility>

namespace vosa::test {

// A process whose clock stands still until the test moves it, and whose random numbers are the same in every run.
class TestSys final : public host::SysFunctions {
public:
    TestSys(Timestamp start, PixelSize screenSize) : now(start), screen(screenSize) {}

    Timestamp timestamp() const override { return now; }
    void setContinuousRendering(bool on) override { continuous = on; }
    void render() override { frameRequested = true; }
    void setFullscreen(bool fullscreen) override { fullscreenCalls.push_back(fullscreen); }
    void setScreenOrientation(host::Orientation wanted) override { orientation = wanted; }
    PixelSize getScreenSize() const override { return screen; }
    void setPriority(int nice) override { priority = nice; }
    void exit() override { exited = true; }

    double random() override {
        // Dividing by one more than the generator's maximum keeps the result from 0 up to, but not
        // including, 1.
        if (nextRandom.empty())
            return generator_() / (std::mt19937::max() + 1.0);
        const double given = nextRandom.front();
        nextRandom.pop_front();
        return given;
    }

    // Atomic, so that other threads may read the time while the test moves it.
    std::atomic<Timestamp> now;
    PixelSize screen;
    // Taken from the front and not checked for range: after {0.2, 0.9} come those two, then the
    // generator's first number.
    std::deque<double> nextRandom; // given out before any others
    bool restored = false;

    bool continuous = false;
    bool frameRequested = false;
    std::vector<bool> fullscreenCalls;
    host::Orientation orientation = host::Orientation::portrait;
    int priority = 0;
    bool exited = false;

private:
    bool loisRestored() const override { return restored; }

    std::mt19937 generator_;
};

} // namespace vosa::test
