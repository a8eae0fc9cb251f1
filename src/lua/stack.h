#pragma once

#include "lua/handle.h"
#include "lua/numbers.h"
#include "lua/value.h"

#include <concepts>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

namespace vosa::lua {

// A whole number is pushed as an integer, so that it prints without ".0".
void pushNumber(lua_State* state, double number);

// The text form of the value at a stack index, as `tostring` gives it.
std::string textOf(lua_State* state, int index);

// Pushes the registry's table under the key, made at its first use.
void pushRegistryTable(lua_State* state, const void* key);

// How a C++ type crosses the stack: `get` reads an argument or raises an error, `push` gives a result, and `is` tells
// overloads apart. A class is read by reference and pushed as a copy; specialise this for any other rule.
template <class T>
struct Stack {
    static bool is(lua_State* state, int index) { return toObject(state, index, typeOf<T>) != nullptr; }
    static T& get(lua_State* state, int index) { return *static_cast<T*>(checkObject(state, index, typeOf<T>)); }
    static void push(lua_State* state, T value) { pushHandle(state, typeOf<T>, std::make_shared<T>(std::move(value))); }
};

template <class T>
decltype(auto) get(lua_State* state, int index) {
    return Stack<std::remove_cvref_t<T>>::get(state, index);
}

template <class T>
void push(lua_State* state, const T& value) {
    Stack<T>::push(state, value);
}

// A pointer argument is never null.
template <class T>
struct Stack<T*> {
    static T* get(lua_State* state, int index) { return &lua::get<T>(state, index); }
};

template <class T>
struct Stack<std::shared_ptr<T>> {
    static std::shared_ptr<T> get(lua_State* state, int index) {
        if (lua_isnoneornil(state, index))
            return nullptr;
        T* object = lua::get<T*>(state, index);
        return {ownerOf(state, index), object};
    }
    static void push(lua_State* state, std::shared_ptr<T> object) {
        pushSameHandle(state, typeOf<T>, std::move(object));
    }
};

template <class T>
struct Stack<std::optional<T>> {
    static std::optional<T> get(lua_State* state, int index) {
        return lua_isnoneornil(state, index) ? std::nullopt : std::optional<T>(lua::get<T>(state, index));
    }
    static void push(lua_State* state, const std::optional<T>& value) {
        value ? lua::push(state, *value) : lua_pushnil(state);
    }
};

template <>
struct Stack<bool> {
    static bool get(lua_State* state, int index) {
        luaL_checktype(state, index, LUA_TBOOLEAN);
        return lua_toboolean(state, index);
    }
    static void push(lua_State* state, bool value) { lua_pushboolean(state, value); }
};

template <std::floating_point T>
struct Stack<T> {
    static bool is(lua_State* state, int index) { return lua_isnumber(state, index); }
    static T get(lua_State* state, int index) { return static_cast<T>(luaL_checknumber(state, index)); }
    static void push(lua_State* state, T value) { pushNumber(state, value); }
};

template <std::integral T>
struct Stack<T> {
    static T get(lua_State* state, int index) { return checked<T>(state, index); }
    static void push(lua_State* state, T value) { lua_pushinteger(state, static_cast<lua_Integer>(value)); }
};

// Specialise with the last value of an enumeration that scripts may pass. It must count from 0.
template <class T>
constexpr std::nullptr_t kLastOf = nullptr;

template <class T>
requires std::is_enum_v<T>
struct Stack<T> {
    static T get(lua_State* state, int index) {
        return static_cast<T>(checkInteger(state, index, {0, static_cast<lua_Integer>(kLastOf<T>)}));
    }
    static void push(lua_State* state, T value) { lua_pushinteger(state, static_cast<lua_Integer>(value)); }
};

template <>
struct Stack<std::string> {
    static std::string get(lua_State* state, int index) {
        size_t size = 0;
        const char* text = luaL_checklstring(state, index, &size);
        return {text, size};
    }
    static void push(lua_State* state, const std::string& text) { lua_pushlstring(state, text.data(), text.size()); }
};

template <>
struct Stack<Value> {
    static Value get(lua_State* state, int index) { return {state, index}; }
    static void push(lua_State* state, const Value& value) { value.push(state); }
};

// An argument that must be nil.
template <>
struct Stack<std::nullptr_t> {
    static std::nullptr_t get(lua_State* state, int index) {
        luaL_argexpected(state, lua_isnoneornil(state, index), index, "nil");
        return nullptr;
    }
};

} // namespace vosa::lua
