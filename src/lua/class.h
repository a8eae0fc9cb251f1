#pragma once

#include "lua/array.h"
#include "lua/function.h"

namespace vosa::lua {

namespace detail {

enum class Member { method, getter, setter, metamethod };

void defineClass(lua_State* state, const Type& type);
void inherit(lua_State* state, const Type& type);

// Pops the function on top of the stack into the class.
void addMember(lua_State* state, const Type& type, Member kind, const char* name);

// Whether the value at the stack index is a class's own reading or writing of its members, whose upvalues are the
// tables of its getters and methods, or of its setters: part of the class, not one of its members.
bool isDispatch(lua_State* state, int index);

} // namespace detail

// Gives the arguments to the fields of the new object on top of the stack, in the order they were bound. Returns 1.
int fillFields(lua_State* state, const Type& type);

// Describes a C++ type to one state, member by member:
//
//     Class<Point>(state, "Point").field("x", &Point::x).method("length", &Point::length);
//
// A name is read from the getters, then from the fields that a script added, then from the methods, and is nil
// otherwise. Writing a name that has no setter raises an error, unless the class is extensible. The guard sees every
// argument and every value written.
template <class T, class Guard = Unguarded>
class Class {
public:
    Class(lua_State* state, const char* name) : state_(state) {
        typeOf<T>.name = name;
        detail::defineClass(state, typeOf<T>);
    }

    // Takes over the members that the base has by now, and lets a T stand wherever a Base is asked for.
    template <class Base>
    Class& extends() {
        typeOf<T>.parent = &typeOf<Base>;
        typeOf<T>.toParent = [](void* object) -> void* { return static_cast<Base*>(static_cast<T*>(object)); };
        detail::inherit(state_, typeOf<T>);
        return *this;
    }

    // Lets a script add fields of its own to the objects, which it reads back like any other. Derived types inherit it.
    Class& extensible() {
        typeOf<T>.extensible = true;
        return *this;
    }

    // Lets an object that is pushed as a Base, or as any type between, come out as a T.
    template <class Base>
    Class& downcastFrom() {
        addDowncast(downcastsOf<Base>,
                    {&typeOf<T>, [](void* base) -> void* { return dynamic_cast<T*>(static_cast<Base*>(base)); }});
        return *this;
    }

    Class& method(const char* name, auto function) { return add(detail::Member::method, name, function); }

    // A method that T inherits is called on a T, so its base class need not be bound.
    template <class M, class Base>
    requires std::is_base_of_v<Base, T> Class& method(const char* name, M Base::*function) {
        return add(detail::Member::method, name, static_cast<M T::*>(function));
    }

    Class& metamethod(const char* name, auto function) { return add(detail::Member::metamethod, name, function); }

    Class& property(const char* name, auto getter) { return add(detail::Member::getter, name, getter); }
    // A name that is read as a field or a method, but whose writes go through C++ as well.
    Class& setter(const char* name, auto setter) { return add(detail::Member::setter, name, setter); }
    Class& property(const char* name, auto getter, auto setter) {
        return property(name, getter).add(detail::Member::setter, name, setter);
    }

    // A data member. One that is a record or an array changes in place.
    template <class M, class C>
    Class& field(const char* name, M C::*member) {
        const auto getter = [member](lua_State* state) {
            C& object = get<T>(state, 1);
            pushInPlace(state, ownerOf(state, 1), object.*member);
            return 1;
        };
        if constexpr (std::is_array_v<M>) {
            return property(name, getter, [member](T& object, std::vector<std::remove_extent_t<M>> elements) {
                require(elements.size() <= std::extent_v<M>, "too many elements");
                for (size_t i = 0; i < elements.size(); ++i)
                    (object.*member)[i] = elements[i];
            });
        } else {
            return property(name, getter,
                            [member](T& object, const M& value) { static_cast<C&>(object).*member = value; });
        }
    }

    // Makes `==` compare by value. A T never equals anything else.
    Class& equality(bool (*equal)(const T&, const T&)) {
        return metamethod("__eq", [equal](lua_State* state) {
            push(state, Stack<T>::is(state, 1) && Stack<T>::is(state, 2) && equal(get<T>(state, 1), get<T>(state, 2)));
            return 1;
        });
    }

private:
    Class& add(detail::Member kind, const char* name, auto function) {
        pushFunction<Guard>(state_, function);
        detail::addMember(state_, typeOf<T>, kind, name);
        return *this;
    }

    lua_State* state_;
};

} // namespace vosa::lua
