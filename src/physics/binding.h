#pragma once

#include "lua/class.h"
#include "lua/table.h"
#include "physics/checks.h"
#include "physics/world.h"

#include <cstring>

// What the sections of the module share: how the engine's types cross the stack, and the kinds of class.
namespace vosa::physics {

void bindMath(lua::Table& module);
void bindCollision(lua::Table& module);
void bindProxies(lua::Table& module);
void bindShapes(lua::Table& module);
void bindBodies(lua::Table& module);
void bindWorld(lua::Table& module, const Log& log);
void bindJointDefs(lua::Table& module);
void bindJoints(lua::Table& module, const Log& log);
void bindRope(lua::Table& module);

// An engine's object comes from its handle, and goes out as that handle.
template <class T>
struct ThroughHandle {
    static T& get(lua_State* state, int index) { return lua::get<Handle<T>>(state, index).get(); }
};

template <class T>
struct PointerThroughHandle {
    static T* get(lua_State* state, int index) { return &ThroughHandle<T>::get(state, index); }
    static void push(lua_State* state, T* object) {
        if (!object || World::of(*object).isHidden())
            return lua_pushnil(state);
        lua::push(state, World::of(*object).handle(*object));
    }
};

// A shape of one kind, fit for use.
template <class Kind>
struct CheckedShape {
    static Kind& get(lua_State* state, int index) {
        Kind& shape = lua::get<Kind>(state, index);
        shape.checked();
        return shape;
    }
};

} // namespace vosa::physics

namespace vosa::lua {

// clang-format off
template <> struct Stack<b2Body> : physics::ThroughHandle<b2Body> {};
template <> struct Stack<b2Fixture> : physics::ThroughHandle<b2Fixture> {};
template <> struct Stack<b2Joint> : physics::ThroughHandle<b2Joint> {};
template <> struct Stack<b2Contact> : physics::ThroughHandle<b2Contact> {};
template <> struct Stack<b2Body*> : physics::PointerThroughHandle<b2Body> {};
template <> struct Stack<b2Fixture*> : physics::PointerThroughHandle<b2Fixture> {};
template <> struct Stack<b2Joint*> : physics::PointerThroughHandle<b2Joint> {};
template <> struct Stack<b2Contact*> : physics::PointerThroughHandle<b2Contact> {};
template <> struct Stack<b2CircleShape> : physics::CheckedShape<physics::Circle> {};
template <> struct Stack<b2EdgeShape> : physics::CheckedShape<physics::Edge> {};
template <> struct Stack<b2PolygonShape> : physics::CheckedShape<physics::Polygon> {};

template <> inline constexpr auto kLastOf<b2BodyType> = b2_dynamicBody;
// clang-format on

template <>
struct Stack<physics::Iterations> {
    static physics::Iterations get(lua_State* state, int index) {
        return physics::Iterations(checked<int>(state, index, {0, physics::Iterations::kMost}));
    }
};

template <>
struct Stack<physics::NonNegative> {
    static physics::NonNegative get(lua_State* state, int index) {
        return physics::NonNegative(lua::get<float>(state, index));
    }
};

} // namespace vosa::lua

namespace vosa::physics {

// The engine's constructors leave their fields unset.
template <class T>
T zeroed() {
    T value{};
    if constexpr (std::is_trivially_copyable_v<T>)
        std::memset(static_cast<void*>(&value), 0, sizeof value);
    return value;
}

// A value record: made of its fields in order, the missing ones zero. It may hold any number.
template <class T>
lua::Class<T> record(lua::Table& module, const char* name) {
    module.function(name, [](lua_State* state) {
        lua::push(state, zeroed<T>());
        return lua::fillFields(state, lua::typeOf<T>);
    });
    return {module.state(), name};
}

// An object that the script owns: made with its defaults, whatever the arguments.
template <class T>
lua::Class<T, Sound> owned(lua::Table& module, const char* name) {
    module.function(name, [] { return std::make_shared<T>(); });
    return {module.state(), name};
}

// A class that only the engine makes. Its name is in the module, but cannot be called.
template <class T>
lua::Class<T, Sound> unconstructible(lua::Table& module, const char* name) {
    lua_newtable(module.state());
    module.popInto(name);
    return {module.state(), name};
}

// The error of an overload that is chosen by the number of its arguments.
inline lua::Error wrongCount(lua_State* state, const char* complaint) {
    return lua::Error(complaint + std::to_string(lua_gettop(state)));
}

// The engine's setter, for a number that must not be negative.
template <class T>
auto nonNegative(void (T::*setter)(float)) {
    return [setter](T& object, NonNegative value) { (object.*setter)(value); };
}

template <class T>
lua::Value getUserData(T& object) {
    return World::of(object).notes(object).data;
}

template <class T>
void setUserData(T& object, const lua::Value& data) {
    World::of(object).notes(object).data = data;
}

} // namespace vosa::physics
