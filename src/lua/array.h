#pragma once

#include "lua/stack.h"

#include <span>
#include <vector>

namespace vosa::lua {

template <class T>
void pushInPlace(lua_State* state, const std::shared_ptr<void>& owner, T& member);

// A C++ array as a script sees it: indexed from 0, with a length, and with an error for an index out of range.
struct Array {
    // Reads and writes go to the elements themselves, which the owner keeps alive.
    template <class T>
    static Array inPlace(const std::shared_ptr<void>& owner, std::span<T> elements) {
        return {.first = {owner, elements.data()},
                .size = std::ssize(elements),
                .read = [](lua_State* state, const Array& array,
                           lua_Integer index) { pushInPlace(state, array.first, array.at<T>(index)); },
                .write = [](lua_State* state, const Array& array,
                            lua_Integer index) { array.at<T>(index) = get<T>(state, 3); }};
    }

    // A read-only copy.
    template <class T>
    static Array copyOf(std::span<const T> elements) {
        const auto copy = std::make_shared<std::vector<T>>(elements.begin(), elements.end());
        return {
            .first = {copy, copy->data()},
            .size = std::ssize(elements),
            .read = [](lua_State* state, const Array& array, lua_Integer index) { push(state, array.at<T>(index)); }};
    }

    template <class T>
    T& at(lua_Integer index) const {
        return static_cast<T*>(first.get())[index];
    }

    std::shared_ptr<void> first;
    lua_Integer size = 0;
    void (*read)(lua_State*, const Array&, lua_Integer) = nullptr;
    void (*write)(lua_State*, const Array&, lua_Integer) = nullptr;
};

template <>
struct Stack<Array> {
    static void push(lua_State* state, const Array& array);
};

// An Array's indexing, its writing and its length, as its metatable has them. A state that declares what its scripts
// reach makes that metatable itself, of these, before any array is pushed; in any other, the first push makes it.
int readElement(lua_State* state);
int writeElement(lua_State* state);
int arrayLength(lua_State* state);

// Pushes an element of the Array or the table at a stack index, counting from 0 at its first. False past the end.
bool pushElement(lua_State* state, int index, lua_Integer position);

// Comes from an Array, or from a table that counts from 0 or from 1. Goes out as a read-only Array.
template <class T>
struct Stack<std::vector<T>> {
    static std::vector<T> get(lua_State* state, int index) {
        std::vector<T> elements;
        for (; pushElement(state, index, std::ssize(elements)); lua_pop(state, 1))
            elements.push_back(lua::get<T>(state, lua_gettop(state)));
        return elements;
    }
    static void push(lua_State* state, const std::vector<T>& elements) { lua::push(state, Array::copyOf<T>(elements)); }
};

// Pushes a member of an object so that `object.member.x = 1` changes the object.
template <class T>
void pushInPlace(lua_State* state, const std::shared_ptr<void>& owner, T& member) {
    if constexpr (std::is_array_v<T>)
        push(state, Array::inPlace<std::remove_extent_t<T>>(owner, member));
    else if constexpr (std::is_same_v<decltype(get<T>(state, 0)), T&>)
        pushHandle(state, typeOf<T>, {owner, &member});
    else
        push(state, member);
}

} // namespace vosa::lua
