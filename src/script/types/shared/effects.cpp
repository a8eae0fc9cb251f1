/*
 * Reads Lua arguments into checked values for effects, plane grids and particle emitters.
 * planeCost prices a plane and chargePlane charges its memory, both counting through verticesOf,
 * where 0 stands for a refused grid. The cost readers answer 0 to a wrong type, where side and
 * frequency can raise an error. shapeOf makes a callback that can outlive the call that made it.
 */
#include "base/rates.h"
#include "content/effects/particles.h"
#include "content/effects/plane.h"
#include "lua/state.h"
#include "script/types/shared.h"

#include <cmath>

// The effects, their grids and their particles.
namespace vosa::script::types {

using namespace content;

using rates::kHighestEmissionFrequency;
using rates::kLongestParticleLifespan;
using rates::kWidestEffectTarget;

namespace {

int side(lua_State* state, int index) {
    // An oversized side gives kUnmade instead of a Lua error. NaN compares false here and goes on
    // to the range check.
    if (luaL_checknumber(state, index) > kWidestEffectTarget)
        return kUnmade;
    return lua::checked<int>(state, index, lua::pixels(kWidestEffectTarget));
}

static_assert(rates::kMostPlaneVertices <= Plane::kMostVertices, "a plane's indices name all its vertices");

// The vertices of a plane of so many rows and columns, or 0 for a grid that the plane refuses.
std::int64_t verticesOf(double rows, double cols) {
    // Negated so that NaN gives 0. The product is compared as a double, before the cast, so a huge
    // grid cannot overflow. 2 rows and 3 columns make 3 * 4 = 12 vertices.
    if (!(rows >= 1 && cols >= 1 && (rows + 1) * (cols + 1) <= rates::kMostPlaneVertices))
        return 0;
    return static_cast<std::int64_t>((rows + 1) * (cols + 1));
}

} // namespace

PixelSize pixelSize(lua_State* state, int index) {
    return {side(state, index), side(state, index + 1)};
}

int margin(lua_State* state, int index) {
    return lua_isnoneornil(state, index) ? 0 : side(state, index);
}

scene::Channels channels(lua_State* state, int index) {
    return lua_toboolean(state, index) ? scene::Channels::rgba : scene::Channels::rgb;
}

scene::Matrix wide(const scene::Mat4& matrix) {
    return scene::Matrix(matrix);
}

int passes(std::optional<double> count) {
    return count ? lua::checked<int>(*count, "the number of passes", {0, rates::kMostBlurPasses}) : 1;
}

std::int64_t askedPasses(lua_State* state, int index, WithoutPasses without) {
    if (lua_isnoneornil(state, index))
        return without == WithoutPasses::one ? 1 : 0;
    if (lua_type(state, index) != LUA_TNUMBER)
        return 0;
    const double count = lua_tonumber(state, index);
    // The range test guards the cast, since converting NaN or a huge double to an integer is
    // undefined. A fraction is cut off.
    return count >= 0 && count <= rates::kMostBlurPasses ? static_cast<std::int64_t>(count) : 0;
}

std::int64_t planeCost(lua_State* state) {
    if (lua_type(state, 3) != LUA_TNUMBER || lua_type(state, 4) != LUA_TNUMBER)
        return 0;
    return verticesOf(lua_tonumber(state, 3), lua_tonumber(state, 4));
}

std::shared_ptr<const lua::MemoryCharge> chargePlane(lua_State* state, double rows, double cols) {
    if (verticesOf(rows, cols) == 0)
        return nullptr; // which the plane refuses
    const auto vertices = static_cast<std::size_t>(verticesOf(rows, cols));
    // Six 16-bit indexes for each cell: 2 rows and 3 columns take 36 of them, 72 bytes.
    const auto indexes = static_cast<std::size_t>(rows * cols * 6);
    return std::make_shared<const lua::MemoryCharge>(state,
                                                     vertices * sizeof(PlaneData) + indexes * sizeof(std::uint16_t));
}

// A package's stream stays within what a frame can draw. The engine also holds no more than its own ceiling.
double frequency(double wanted) {
    lua::require(!std::isnan(wanted) && wanted <= kHighestEmissionFrequency,
                 "frequency should be a number of particles a second, up to 10000");
    return std::max(wanted, 0.0);
}

Duration emitterTime(double time, const char* name) {
    return lua::checkDuration(time, name, {.longest = kLongestParticleLifespan});
}

Callback<Point(Point, double, double)> shapeOf(lua_State* state, int index) {
    if (lua_isnoneornil(state, index))
        return &circle;
    if (lua_type(state, index) == LUA_TSTRING)
        return lua_tostring(state, index) == std::string_view("line") ? &line : &circle;
    luaL_checktype(state, index, LUA_TFUNCTION);
    return [function = lua::Value(state, index)](Point centre, double radius, double angle) {
        // The centre remains the answer when the state is gone or the function fails.
        Point point = centre;
        if (!function.state())
            return point;
        const auto called = lua::protect(function.state(), [&](lua_State* inner) {
            function.push(inner);
            for (const double value : {centre.x, centre.y, radius, angle})
                lua::push(inner, value);
            lua_call(inner, 4, 2);
            // Two results are asked for, so a lone table arrives with a nil above it, at -2. The
            // first rawgeti pushes a value, which moves the table to -3.
            if (lua_istable(inner, -2)) {
                lua_rawgeti(inner, -2, 1);
                lua_rawgeti(inner, -3, 2);
            }
            point = {luaL_checknumber(inner, -2), luaL_checknumber(inner, -1)};
        });
        if (!called)
            detail::logFailure(function.state(), "shape", called.error());
        return point;
    };
}

void pushModuleShape(lua_State* state, const char* name) {
    luaL_getsubtable(state, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    if (lua_getfield(state, -1, "particles") == LUA_TTABLE)
        lua_getfield(state, -1, name);
    else
        lua_pushnil(state);
    // The shape, or nil, takes the slot of the loaded table and the pop drops the particles value,
    // so one value is left on the stack.
    lua_replace(state, -3);
    lua_pop(state, 1);
}

} // namespace vosa::script::types
