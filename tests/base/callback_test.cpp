/*
 * Exercises callbacks, owner-bound guards and signals where a target, an owner or a listener goes
 * away at an awkward moment.
 */
#include "base/callback.h"
#include "base/lifetime.h"
#include "base/signal.h"

#include <gmock/gmock.h>

namespace vosa {
namespace {

struct Owner : Lifetime {
    int calls = 0;
    Callback<bool(int)> add = guarded([this](int amount) { return (calls += amount) > 0; });
};

TEST(Callback, KeepsItsCapturesWhileItReplacesItself) {
    Callback<std::string()> callback;
    callback = [&callback, text = std::string(100, 'x')] {
        // This clears the callback while its target runs. The captured text is read afterwards, so
        // the target must live until the call returns.
        callback = nullptr;
        return text;
    };
    EXPECT_EQ(callback().size(), 100);
    EXPECT_EQ(callback(), "");
}

TEST(Callback, TakesATargetThatLeavesTheArgumentsOut) {
    Owner owner;
    const Callback<void(int, bool)> callback = owner.guarded([&] { ++owner.calls; });
    callback(1, true);
    EXPECT_EQ(owner.calls, 1);
}

TEST(Lifetime, GuardsAndWeakPointersEndWithTheirOwner) {
    auto owner = std::make_shared<Owner>();
    const auto add = owner->add;
    const Weak<Owner> weak = owner;
    EXPECT_TRUE(add(2));
    EXPECT_EQ(weak->calls, 2);

    owner.reset();
    // The total would be 4 and the answer true if the owner still lived; a guard without its owner
    // returns false instead.
    EXPECT_FALSE(add(2));
    EXPECT_FALSE(weak);
}

TEST(Signal, ListenersMayEditTheListWhileItIsEmitted) {
    Signal<int> signal;
    std::vector<std::string> heard;
    Connection first, second, late;
    first = signal.connect([&] {
        heard.emplace_back("first");
        first.disconnect();
        second.disconnect();
        late = signal.connect([&](int value) { heard.push_back(std::to_string(value)); });
    });
    second = signal.connect([&] { heard.emplace_back("second"); });

    signal.emit(1);
    signal.emit(2);
    // The second listener is dropped before its turn, and the one added during the first emit
    // hears only the next value.
    EXPECT_THAT(heard, testing::ElementsAre("first", "2"));
}

} // namespace
} // namespace vosa
