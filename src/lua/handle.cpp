#include "lua/handle.h"

#include "lua/memory.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace vosa::lua {
namespace {

// Its address is the key, in a metatable of ours, of the weak table from objects to their handles.
constexpr char kKnownHandles = 0;

// The registry's key of the handles that must last as long as the state.
constexpr char kPinned = 0;

// What a handle owns.
struct Owned {
    std::shared_ptr<void> object;
    std::shared_ptr<const MemoryCharge> charge; // what the object holds outside Lua, if it is counted
};

// What the handles of a state own is kept here rather than in them. Lua frees a handle without calling its finaliser
// when the call cannot be made, as when the finaliser falls due while the stack is full, and then what it owned would
// never be let go. Kept here, it goes when the state closes at the latest. This lives in a userdata of the registry
// that is made before the first handle, and so is finalised after every handle.
class Holdings {
public:
    Owned* hold(std::shared_ptr<void> object) {
        Owned* owned = nullptr;
        if (free_.empty()) {
            owned = &slots_.emplace_back();
        } else {
            owned = free_.back();
            free_.pop_back();
        }
        owned->object = std::move(object);
        return owned;
    }

    void letGo(Owned& owned) {
        owned = {};
        free_.push_back(&owned);
    }

private:
    std::deque<Owned> slots_;
    std::vector<Owned*> free_;
};

constexpr char kHoldings = 0;

Holdings& holdingsOf(lua_State* state) {
    if (lua_rawgetp(state, LUA_REGISTRYINDEX, &kHoldings) != LUA_TUSERDATA) {
        lua_pop(state, 1);
        new (lua_newuserdatauv(state, sizeof(Holdings), 0)) Holdings;
        lua_createtable(state, 0, 1);
        lua_pushcfunction(state, [](lua_State* inner) {
            static_cast<Holdings*>(lua_touserdata(inner, 1))->~Holdings();
            return 0;
        });
        lua_setfield(state, -2, "__gc");
        lua_setmetatable(state, -2);
        lua_pushvalue(state, -1);
        lua_rawsetp(state, LUA_REGISTRYINDEX, &kHoldings);
    }
    auto* holdings = static_cast<Holdings*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    return *holdings;
}

struct Handle {
    const Type* type;
    Owned* owned; // null once the handle is finalised
    bool frozen = false;
};

const std::shared_ptr<void> kNothing;

Handle* toHandle(lua_State* state, int index) {
    if (lua_type(state, index) != LUA_TUSERDATA || !lua_getmetatable(state, index))
        return nullptr;
    const bool ours = lua_rawgetp(state, -1, &kKnownHandles) != LUA_TNIL;
    lua_pop(state, 2);
    return ours ? static_cast<Handle*>(lua_touserdata(state, index)) : nullptr;
}

// Another finaliser may still reach the handle, so it is emptied and not destroyed.
int release(lua_State* state) {
    if (Handle* handle = toHandle(state, 1); handle && handle->owned)
        holdingsOf(state).letGo(*std::exchange(handle->owned, nullptr));
    return 0;
}

void pushWeakTable(lua_State* state) {
    lua_newtable(state);
    lua_newtable(state);
    lua_pushliteral(state, "v");
    lua_setfield(state, -2, "__mode");
    lua_setmetatable(state, -2);
}

} // namespace

void newMetatable(lua_State* state, const Type& type) {
    lua_newtable(state);
    pushWeakTable(state);
    lua_rawsetp(state, -2, &kKnownHandles);
    lua_pushcfunction(state, release);
    lua_setfield(state, -2, "__gc");
    for (const char* key : {"__name", "__metatable"}) {
        lua_pushstring(state, type.name);
        lua_setfield(state, -2, key);
    }
    lua_pushvalue(state, -1);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &type);
}

void pushMetatable(lua_State* state, const Type& type) {
    if (lua_rawgetp(state, LUA_REGISTRYINDEX, &type) != LUA_TTABLE)
        luaL_error(state, "%s is not bound in this state", type.name);
}

void pushHandle(lua_State* state, const Type& type, std::shared_ptr<void> object) {
    pushMetatable(state, type);
    Holdings& holdings = holdingsOf(state);
    new (lua_newuserdatauv(state, sizeof(Handle), 1)) Handle{&type, holdings.hold(std::move(object))};
    lua_insert(state, -2);
    lua_setmetatable(state, -2);
}

void pushSameHandle(lua_State* state, const Type& type, std::shared_ptr<void> object) {
    const void* address = object.get();
    if (!address)
        return lua_pushnil(state);
    pushMetatable(state, type);
    lua_rawgetp(state, -1, &kKnownHandles);
    if (lua_rawgetp(state, -1, address) == LUA_TNIL) {
        lua_pop(state, 1);
        pushHandle(state, type, std::move(object));
        lua_pushvalue(state, -1);
        lua_rawsetp(state, -3, address);
    }
    lua_replace(state, -3);
    lua_pop(state, 1);
}

void charge(lua_State* state, std::initializer_list<int> indices, std::size_t bytes) {
    charge(state, indices, std::make_shared<const MemoryCharge>(state, bytes));
}

void charge(lua_State* state, std::initializer_list<int> indices, std::shared_ptr<const MemoryCharge> taken) {
    for (const int index : indices) {
        Handle* handle = toHandle(state, index);
        if (!handle || !handle->owned)
            luaL_error(state, "only a handle is charged for memory");
        handle->owned->charge = taken;
    }
}

void* toObject(lua_State* state, int index, const Type& type) {
    const Handle* handle = toHandle(state, index);
    if (!handle)
        return nullptr;
    void* object = handle->owned ? handle->owned->object.get() : nullptr;
    if (!object)
        return nullptr;
    for (const Type* actual = handle->type; actual != &type; actual = actual->parent) {
        if (!actual->parent)
            return nullptr;
        object = actual->toParent(object);
    }
    return object;
}

void* checkObject(lua_State* state, int index, const Type& type) {
    void* object = toObject(state, index, type);
    if (!object)
        luaL_typeerror(state, index, type.name);
    return object;
}

void freeze(lua_State* state, int index) {
    if (Handle* handle = toHandle(state, index))
        handle->frozen = true;
}

bool isFrozen(lua_State* state, int index) {
    const Handle* handle = toHandle(state, index);
    return handle && handle->frozen;
}

const std::shared_ptr<void>& ownerOf(lua_State* state, int index) {
    const Handle* handle = toHandle(state, index);
    if (!handle)
        luaL_typeerror(state, index, "object");
    return handle->owned ? handle->owned->object : kNothing;
}

void pushFields(lua_State* state, int index, bool create) {
    index = lua_absindex(state, index);
    if (lua_getiuservalue(state, index, 1) == LUA_TTABLE || !create)
        return;
    lua_pop(state, 1);
    lua_newtable(state);
    lua_pushvalue(state, -1);
    lua_setiuservalue(state, index, 1);
    if (lua_rawgetp(state, LUA_REGISTRYINDEX, &kPinned) != LUA_TTABLE) {
        lua_pop(state, 1);
        lua_newtable(state);
        lua_pushvalue(state, -1);
        lua_rawsetp(state, LUA_REGISTRYINDEX, &kPinned);
    }
    lua_pushvalue(state, index);
    lua_pushboolean(state, true);
    lua_rawset(state, -3);
    lua_pop(state, 1);
}

bool isExtensible(lua_State* state, int index) {
    const Handle* handle = toHandle(state, index);
    for (const Type* type = handle ? handle->type : nullptr; type; type = type->parent) {
        if (type->extensible)
            return true;
    }
    return false;
}

void addDowncast(Downcasts& casts, Downcast downcast) {
    if (std::ranges::none_of(casts.ways, [&](const Downcast& known) { return known.type == downcast.type; })) {
        casts.ways.push_back(downcast);
        casts.byClass.clear();
    }
}

void pushDynamic(lua_State* state, Downcasts& casts, std::type_index objectClass, const Type& base, void* object,
                 std::shared_ptr<void> owner) {
    if (!object)
        return lua_pushnil(state);
    auto known = casts.byClass.find(objectClass);
    if (known == casts.byClass.end()) {
        std::vector<std::size_t> leading;
        for (std::size_t i = casts.ways.size(); i-- > 0;) {
            if (casts.ways[i].cast(object))
                leading.push_back(i);
        }
        known = casts.byClass.emplace(objectClass, std::move(leading)).first;
    }
    // A type that a state does not bind is passed over there.
    for (const std::size_t i : known->second) {
        const Downcast& downcast = casts.ways[i];
        const bool bound = lua_rawgetp(state, LUA_REGISTRYINDEX, downcast.type) == LUA_TTABLE;
        lua_pop(state, 1);
        if (bound)
            return pushSameHandle(state, *downcast.type,
                                  std::shared_ptr<void>(std::move(owner), downcast.cast(object)));
    }
    pushSameHandle(state, base, std::shared_ptr<void>(std::move(owner), object));
}

} // namespace vosa::lua
