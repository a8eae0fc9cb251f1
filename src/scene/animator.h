#pragma once

#include "base/callback.h"
#include "base/time.h"
#include "scene/easing.h"
#include "scene/property.h"

#include <optional>
#include <vector>

namespace vosa::scene {

// One number on its way from the value that it had when the track was made. Make one with `to`.
struct Track {
    double initial = 0;
    double final = 0;
    Callback<void(double)> set;
};

// `to(position.x, 0)`, `to(label->alpha, 1)`
Track to(Property& property, double final);

// A plain number that lives as long as its owner does: `to(*this, offset_, 0)`, `to(*dot, dot->color.red, 1)`
Track to(const Lifetime& owner, double& field, double final);

struct Animation {
    Duration time{};
    Easing ease = linear;
    Duration start{}; // a delay, during which the numbers are held at their initial values
    Callback<void()> onComplete;
};

// Tweens and timers. It does nothing by itself: every node steps its own, once a frame.
//
//     anim.animate({to(position.x, 0), to(alpha, 1)}, {.time = 250ms, .ease = inOutQuad});
//     anim.after(5s, [this] { poll(); });
class Animator {
public:
    enum class Timers { askForNoFrames, askForFrames };

    explicit Animator(Timers timers = Timers::askForNoFrames) : timers_(timers) {}

    // Keeps frames coming while it runs, even with no tracks. A number that is being animated gets a second writer.
    void animate(std::vector<Track> tracks, Animation animation);

    // A timer. It asks for no frames, so while the app is idle it waits for the next one that something else causes.
    void after(Duration delay, Callback<void()> onComplete);

    // The same with numbers to write, which move only in the frames that something else causes.
    void animateAsTimer(std::vector<Track> tracks, Animation animation);

    // Writes every number, and then runs the completions of what has ended, the newest first.
    void step();

    void pause();
    void resume();

    // Cancels everything. Only the newest entry leaves at once; the others are counted until their time is up.
    void stop();

    std::size_t count() const { return entries_.size(); }
    bool isIdle() const { return entries_.empty(); }

    using Moment = std::chrono::sys_time<Duration>;
    // When the first of its running timers that ask for no frames is due, so that a screen that rests can have the
    // host wake it then.
    std::optional<Moment> nextTimer() const;
    bool isPaused() const { return !entries_.empty() && entries_.front()->pausedAt; }

    // Whether the entry, counted from 0 oldest first, is paused: none until it is first paused, false once resumed.
    std::optional<bool> paused(std::size_t index) const {
        const Entry& entry = *entries_.at(index);
        return entry.pausedAt ? std::optional(true) : entry.resumed ? std::optional(false) : std::nullopt;
    }

private:
    struct Entry {
        std::vector<Track> tracks;
        Animation animation;
        Moment deadline;
        std::optional<Moment> pausedAt;
        bool resumed = false;
        bool asksForFrames = true;
        bool cancelled = false;
        bool finished = false;
    };

    static void advance(Entry& entry, Moment now);
    void completeFinished();

    Timers timers_;
    std::vector<std::shared_ptr<Entry>> entries_;
};

} // namespace vosa::scene
