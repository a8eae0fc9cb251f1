#pragma once

#include "lua/error.h"
#include "lua/stack.h"

#include <utility>

// Turns a function, a member function or a lambda into a script function. Its parameters and its result cross the
// stack by the rules of Stack; one of the form `int(lua_State*)` works on the stack itself.
namespace vosa::lua {

// A guard sees each argument before the function does, and throws Error to refuse it.
struct Unguarded {
    static void check(const auto&) {}
};

namespace detail {

template <class... Parameters>
struct ParameterList {};

template <class R, class... A>
ParameterList<A...> parametersOf(R (*)(A...));
template <class R, class C, class... A>
ParameterList<C&, A...> parametersOf(R (C::*)(A...));
template <class R, class C, class... A>
ParameterList<C&, A...> parametersOf(R (C::*)(A...) const);
template <class R, class C, class... A>
ParameterList<A...> parametersOfLambda(R (C::*)(A...) const);
template <class F>
auto parametersOf(F) -> decltype(parametersOfLambda(&F::operator()));

template <class Guard, class T>
decltype(auto) argument(lua_State* state, int index) {
    decltype(auto) value = get<T>(state, index);
    Guard::check(value);
    return value;
}

template <class F, class... A>
decltype(auto) invoke(const F& function, A&&... arguments) {
    return function(std::forward<A>(arguments)...);
}

template <class M, class C, class Self, class... A>
decltype(auto) invoke(M C::*const& method, Self& self, A&&... arguments) {
    return (static_cast<C&>(self).*method)(std::forward<A>(arguments)...);
}

template <class Guard, class F, class... A, int... I>
int call(lua_State* state, const F& function, ParameterList<A...>, std::integer_sequence<int, I...>) {
    if constexpr (std::is_void_v<decltype(detail::invoke(function, argument<Guard, A>(state, I + 1)...))>) {
        detail::invoke(function, argument<Guard, A>(state, I + 1)...);
        return 0;
    } else {
        push(state, detail::invoke(function, argument<Guard, A>(state, I + 1)...));
        return 1;
    }
}

template <class Guard, class F, class... A>
int call(lua_State* state, const F& function, ParameterList<A...> list) {
    return call<Guard>(state, function, list, std::make_integer_sequence<int, sizeof...(A)>());
}

template <class Guard, class F>
int call(lua_State* state, const F& function, ParameterList<lua_State*>) {
    return function(state);
}

using Invoker = int (*)(lua_State*, const void* function);
void pushFunction(lua_State* state, Invoker invoker, const void* function, size_t size);

} // namespace detail

// Calls the function with the arguments on the stack, and returns how many results it pushed.
template <class Guard = Unguarded, class F>
int call(lua_State* state, F function) {
    return detail::call<Guard>(state, function, decltype(detail::parametersOf(function))());
}

template <class Guard = Unguarded, class F>
void pushFunction(lua_State* state, F function) {
    static_assert(std::is_trivially_copyable_v<F>, "A bound lambda may capture only pointers and plain values");
    const auto invoker = [](lua_State* caller, const void* stored) {
        return call<Guard>(caller, *static_cast<const F*>(stored));
    };
    detail::pushFunction(state, invoker, &function, sizeof function);
}

} // namespace vosa::lua
