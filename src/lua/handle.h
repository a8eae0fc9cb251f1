#pragma once

#include <lua.hpp>

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

// A handle is how a script holds a C++ object: a userdata that shares its ownership. These functions are the untyped
// core under Stack and Class, kept out of the templates so that a binding compiles quickly.
namespace vosa::lua {

class MemoryCharge;

// What is known of a bound C++ type, in any state. Class fills it in.
struct Type {
    const char* name = "object";
    const Type* parent = nullptr;
    void* (*toParent)(void*) = nullptr;
    bool extensible = false; // a script may add fields of its own to an object
};

template <class T>
constinit inline Type typeOf;

// Makes the metatable of a type's handles and leaves it on the stack.
void newMetatable(lua_State* state, const Type& type);
void pushMetatable(lua_State* state, const Type& type);

void pushHandle(lua_State* state, const Type& type, std::shared_ptr<void> object);

// Pushes the handle that the script already has for the object, if any, so that it can serve as a key. Null is nil.
void pushSameHandle(lua_State* state, const Type& type, std::shared_ptr<void> object);

// Counts what the objects of the handles at these stack indices hold outside Lua, such as a bitmap's pixels, in the
// state's memory, as one MemoryCharge (which may stop the state) that the last of them to be collected gives back. It
// takes the place of a charge that a handle had.
void charge(lua_State* state, std::initializer_list<int> indices, std::size_t bytes);

// The same with a charge taken before the objects were made, so that one that would pass the limit is never made.
void charge(lua_State* state, std::initializer_list<int> indices, std::shared_ptr<const MemoryCharge> taken);

// The object at a stack index, if it is of the type or derives from it. Otherwise null.
void* toObject(lua_State* state, int index, const Type& type);

// Like toObject, but anything else raises an error.
void* checkObject(lua_State* state, int index, const Type& type);

// What keeps the object at a stack index alive. Anything but a handle raises an error.
const std::shared_ptr<void>& ownerOf(lua_State* state, int index);

// The fields that a script added to the object at a stack index: pushes their table, or nil when it has none. With
// `create` the table is made, and from then on the handle stays as long as the state, so that the fields do too.
void pushFields(lua_State* state, int index, bool create);

// Marks the handle at a stack index as one through which its object may not be changed, such as a record of an object
// that the caller may not change, and tells whether it is marked.
void freeze(lua_State* state, int index);
bool isFrozen(lua_State* state, int index);

// Whether scripts may add fields to the object at a stack index.
bool isExtensible(lua_State* state, int index);

// A way from a pointer to a polymorphic base to a bound type that derives from it, or null.
struct Downcast {
    const Type* type;
    void* (*cast)(void* base);
};

// The ways from one base, and for each class of object met so far, those of them that lead to a type that it has,
// most derived first, so that pushing an object tries only those.
struct Downcasts {
    std::vector<Downcast> ways; // the most derived last
    std::unordered_map<std::type_index, std::vector<std::size_t>> byClass;
};

template <class Base>
inline Downcasts downcastsOf;

// Adds the way unless it is known; the most derived must come last.
void addDowncast(Downcasts& casts, Downcast downcast);

// Pushes the handle of an object, whose class is given, as the most derived of the types bound in this state that it
// has.
void pushDynamic(lua_State* state, Downcasts& casts, std::type_index objectClass, const Type& base, void* object,
                 std::shared_ptr<void> owner);

} // namespace vosa::lua
