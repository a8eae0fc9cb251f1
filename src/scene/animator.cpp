/*
 * Runs tweens and timers as entries of one list, kept oldest first. Whatever starts an entry goes
 * through animate, which fixes its deadline. step reads the clock once, advances the entries with
 * it, and only then lets completeFinished take out the finished ones and call their completions.
 * pause freezes an entry's clock, and resume moves the deadline later by the time lost.
 */
#include "scene/animator.h"

#include "host/runtime.h"

#include <algorithm>

namespace vosa::scene {
namespace {

// The floor for progress during the delay: with start 100 ms and time 250 ms, 350 ms are left at
// first, and 1 - 350 / 250 = -0.4 is raised to this.
constexpr double kLeastProgress = 0.00001;

} // namespace

Track to(Property& property, double final) {
    return {property, final, property.owner().guarded([&property](double value) { property = value; })};
}

Track to(const Lifetime& owner, double& field, double final) {
    return {field, final, owner.guarded([&field](double value) { field = value; })};
}

void Animator::animate(std::vector<Track> tracks, Animation animation) {
    const Moment deadline = host::timestamp() + animation.start + animation.time;
    entries_.push_back(std::make_shared<Entry>(std::move(tracks), std::move(animation), deadline));
}

void Animator::after(Duration delay, Callback<void()> onComplete) {
    animateAsTimer({}, {.time = delay, .onComplete = std::move(onComplete)});
}

void Animator::animateAsTimer(std::vector<Track> tracks, Animation animation) {
    animate(std::move(tracks), std::move(animation));
    entries_.back()->asksForFrames = timers_ == Timers::askForFrames;
}

void Animator::step() {
    if (entries_.empty())
        return;

    const Moment now = host::timestamp();
    // By index, since a setter that starts an entry can make the vector move its storage.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const auto entry = entries_[i]; // held, since a setter may stop it
        advance(*entry, now);
    }
    completeFinished();
}

void Animator::advance(Entry& entry, Moment now) {
    const Duration left = entry.deadline - entry.pausedAt.value_or(now);
    entry.finished = left <= Duration::zero();
    const double progress = entry.finished ? 1 : std::max(1 - left / entry.animation.time, kLeastProgress);

    for (const Track& track : entry.tracks) {
        // A cancelled entry writes nothing more, but still counts down to its deadline and leaves
        // through completeFinished.
        if (!entry.cancelled)
            track.set(entry.animation.ease(track.initial, track.final, progress));
    }
    if (entry.asksForFrames)
        host::requestRepaint();
}

// A completion may stop and start entries, so the search begins anew after each.
void Animator::completeFinished() {
    // Only advance marks an entry as finished, so one that a completion adds waits for the next
    // step, and a timer that restarts itself does not keep this loop going.
    for (;;) {
        const auto newest =
            std::find_if(entries_.rbegin(), entries_.rend(), [](const auto& entry) { return entry->finished; });
        if (newest == entries_.rend())
            return;
        // Copied first, because erasing can destroy the entry that holds it.
        const Callback<void()> onComplete = (*newest)->animation.onComplete;
        // base() points one past the entry that the reverse iterator stands for.
        entries_.erase(std::prev(newest.base()));
        onComplete();
    }
}

std::optional<Animator::Moment> Animator::nextTimer() const {
    std::optional<Moment> first;
    for (const auto& entry : entries_) {
        if (!entry->asksForFrames && !entry->cancelled && !entry->pausedAt)
            first = std::min(first.value_or(entry->deadline), entry->deadline);
    }
    return first;
}

void Animator::pause() {
    for (const auto& entry : entries_)
        entry->pausedAt = host::timestamp();
}

void Animator::resume() {
    for (const auto& entry : entries_) {
        if (const auto pausedAt = std::exchange(entry->pausedAt, std::nullopt)) {
            // Due at 10 s, paused at 4 s and resumed at 9 s, an entry is now due at 15 s, with 6 s
            // left as before.
            entry->deadline += host::timestamp() - *pausedAt;
            entry->resumed = true;
        }
    }
}

void Animator::stop() {
    for (const auto& entry : entries_) {
        entry->cancelled = true;
        entry->animation.onComplete = nullptr;
    }
    if (!entries_.empty())
        entries_.pop_back();
}

} // namespace vosa::scene
