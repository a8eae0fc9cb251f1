#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace vosa {

template <class Signature>
class Callback;

// An assignable function that may be empty. Unlike std::function, it
//  - may be replaced or destroyed by the very function that it is running,
//  - does nothing when it is empty (and gives a default-made result),
//  - shares its target between copies, so that neither a copy nor a call allocates.
// A target that has no use for the arguments may leave them all out.
template <class R, class... Args>
class Callback<R(Args...)> {
    template <class F>
    static constexpr bool takesArguments = std::is_invocable_r_v<R, F&, Args...>;

    template <class F>
    static constexpr bool isTarget =
        std::conjunction_v<std::negation<std::is_same<F, Callback>>,
                           std::disjunction<std::is_invocable_r<R, F&, Args...>, std::is_invocable_r<R, F&>>>;

public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    // make_shared would instantiate a control block for every lambda in the program, which is slow to compile.
    template <class F, class = std::enable_if_t<isTarget<std::decay_t<F>>>>
    Callback(F&& function) : target_(static_cast<Target*>(new Holder<std::decay_t<F>>(std::forward<F>(function)))) {}

    explicit operator bool() const { return target_ != nullptr; }

    // Whether both call one target: a copy calls what its original does.
    bool operator==(const Callback& other) const { return target_ == other.target_; }

    R operator()(Args... args) const {
        const auto running = target_;
        return running ? running->call(std::forward<Args>(args)...) : R();
    }

private:
    struct Target {
        virtual ~Target() = default;
        virtual R call(Args... args) = 0;
    };

    template <class F>
    struct Holder final : Target {
        explicit Holder(F target) : function(std::move(target)) {}

        R call([[maybe_unused]] Args... args) override {
            if constexpr (takesArguments<F>)
                return static_cast<R>(function(std::forward<Args>(args)...));
            else
                return static_cast<R>(function());
        }

        F function;
    };

    std::shared_ptr<Target> target_;
};

} // namespace vosa
