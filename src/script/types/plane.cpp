#include "content/effects/plane.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using content::Plane;
using content::PlaneData;

// A grid's vertices or indices, counted from 0 as the GPU reads them, and changed in place.
template <auto member>
int planeArray(lua_State* state) {
    Plane& plane = lua::get<Plane>(state, 1);
    lua::push(state, lua::Array::inPlace(lua::ownerOf(state, 1), std::span(plane.*member)));
    return 1;
}

// A copy costs an instruction a vertex of the plane that it copies, as making a plane does.
std::int64_t copiedPlaneCost(lua_State* state) {
    const auto* plane = static_cast<const Plane*>(lua::toObject(state, 1, lua::typeOf<Plane>));
    return plane ? static_cast<std::int64_t>(plane->coordinates.size()) : 0;
}

// A copy holds as much of the package's memory as the plane that it copies.
std::shared_ptr<const lua::MemoryCharge> chargeCopy(lua_State* state, const Plane& plane) {
    return std::make_shared<const lua::MemoryCharge>(state, plane.coordinates.size() * sizeof(PlaneData) +
                                                                plane.indexes.size() * sizeof(std::uint16_t));
}

int newPlane(lua_State* state) {
    const Size size{luaL_checknumber(state, 1), luaL_checknumber(state, 2)};
    const int rows = lua::get<int>(state, 3);
    const int cols = lua::get<int>(state, 4);
    auto taken = chargePlane(state, rows, cols);
    return pushCharged(state, Plane::create(size, rows, cols), std::move(taken));
}

int copyPlane(lua_State* state) {
    const Plane& plane = lua::get<Plane>(state, 1);
    auto taken = chargeCopy(state, plane);
    return pushCharged(state, Result<Plane>(plane), std::move(taken));
}

std::size_t vertexCount(const Plane& plane) {
    return plane.coordinates.size();
}

std::size_t indexCount(const Plane& plane) {
    return plane.indexes.size();
}

constexpr Member kPlane[] = {
    {"copy", copyPlane, kReads, Cost::fromArguments(copiedPlaneCost), kMethod},
    {"coordinates", planeArray<&Plane::coordinates>, kReads, kFree, kGet},
    {"indexes", planeArray<&Plane::indexes>, kReads, kFree, kGet},
    {"dumpOBJ", bound<&Plane::dumpOBJ>, kReads, kFree, kMethod},
    {"vertexCount", bound<vertexCount>, kReads, kFree, kGet},
    {"indexCount", bound<indexCount>, kReads, kFree, kGet},
};

constexpr Member kPlaneModule[] = {{"new", newPlane, kReads, Cost::fromArguments(planeCost)}};

} // namespace

void declarePlaneClass(lua_State* state) {
    declareClass<Plane>(state, "plane", kPlane);
}

const Declaration kPlaneModuleDeclaration{"plane", Declaration::Of::module, kPlaneModule};

} // namespace vosa::script::types
