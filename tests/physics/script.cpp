/*
 * Sets up a Lua state for each test and runs scripts in it. The constructor opens Lua's libraries
 * and then the module, and last runs the prelude, which needs both. Errors from loading and from
 * running alike come back from errorOf as text.
 */
#include "physics/script.h"

#include "physics/module.h"

#include <lua.hpp>

namespace vosa::physics {
namespace {

// The test `not (off <= tolerance)` also catches NaN, for which every comparison is false. Module
// names are found through the metatable of _G, so a global set by a script hides one without
// changing the module.
constexpr const char* kPrelude = R"(
    setmetatable(_G, {__index = require 'box2d'})
    V = b2Vec2
    identity = b2Transform(V(), b2Rot(0))
    world = b2World(V(0, -10))
    ground = world:CreateBody(b2BodyDef())

    function near(actual, expected, tolerance)
        local off = type(actual) == 'number' and math.abs(actual - expected) or (actual - expected):Length()
        if not (off <= (tolerance or 1e-4)) then error(('%s is not near %s'):format(actual, expected), 2) end
    end
    function with(object, fields)
        for name, value in pairs(fields) do object[name] = value end
        return object
    end
    function call(object, method, ...)
        object[method](object, ...)
        return object
    end
    function circle(radius) return with(b2CircleShape(), {m_radius = radius}) end
    function box(halfWidth, halfHeight) return call(b2PolygonShape(), 'SetAsBox', halfWidth, halfHeight) end
    function chain(points) return call(b2ChainShape(), 'CreateChain', points, #points) end
    function at(x, y) return b2Transform(V(x, y), b2Rot(0)) end

    -- A dynamic square with sides of 1, unless another shape is given.
    function body(x, y, density, shape)
        local made = world:CreateBody(with(b2BodyDef(), {type = b2_dynamicBody, position = V(x, y)}))
        made:CreateFixture(shape or box(0.5, 0.5), density or 1)
        return made
    end
    function join(kind, fields, ...)
        local def = kind()
        if ... then def:Initialize(...) end
        return world:CreateJoint(with(def, fields))
    end
    function step(frames) for _ = 1, frames do world:Step(1 / 60, 8, 3) end end
)";

} // namespace

Script::Script() : state_(luaL_newstate(), lua_close) {
    luaL_openlibs(state_.get());
    // The callback writes to log_, which is declared before state_ and so outlives it while the
    // state closes.
    openBox2d(state_.get(), [this](std::string_view line) { log_.emplace_back(line); });
    run(kPrelude);
}

std::string Script::errorOf(const std::string& source) {
    lua_State* state = state_.get();
    // Drops the error and its text, which a failed call leaves on the stack.
    lua_settop(state, 0);
    const bool failed = luaL_loadbuffer(state, source.data(), source.size(), "=script") || lua_pcall(state, 0, 0, 0);
    // luaL_tolstring also gives a text for an error value that is not a string.
    return failed ? luaL_tolstring(state, -1, nullptr) : "";
}

} // namespace vosa::physics
