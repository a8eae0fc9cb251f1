#pragma once

#include <lua.hpp>

#include <memory>

// A handle is how a script holds a C++ object: a userdata that shares its ownership. These functions are the untyped
// core under Stack and Class, kept out of the templates so that a binding compiles quickly.
namespace vosa::lua {

// What is known of a bound C++ type, in any state. Class fills it in.
struct Type {
    const char* name = "object";
    const Type* parent = nullptr;
    void* (*toParent)(void*) = nullptr;
};

template <class T>
constinit inline Type typeOf;

// Makes the metatable of a type's handles and leaves it on the stack.
void newMetatable(lua_State* state, const Type& type);
void pushMetatable(lua_State* state, const Type& type);

void pushHandle(lua_State* state, const Type& type, std::shared_ptr<void> object);

// Pushes the handle that the script already has for the object, if any, so that it can serve as a key. Null is nil.
void pushSameHandle(lua_State* state, const Type& type, std::shared_ptr<void> object);

// The object at a stack index, if it is of the type or derives from it. Otherwise null.
void* toObject(lua_State* state, int index, const Type& type);

// Like toObject, but anything else raises an error.
void* checkObject(lua_State* state, int index, const Type& type);

// What keeps the object at a stack index alive. It must have passed checkObject.
const std::shared_ptr<void>& ownerOf(lua_State* state, int index);

} // namespace vosa::lua
