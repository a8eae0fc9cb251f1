/*
 * Lets scripts read a camera's planes, size, scale and matrices. Each member is a getter, so a
 * script cannot assign to a camera through this class, and no module is declared here to make one.
 */
#include "scene/scene.h"
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace scene;

// The plain numbers go through small functions because `bound` wraps a function for Lua; width and
// height also lie one level down, in the camera's `size`.
double cameraNear(const Camera& camera) {
    return camera.near;
}
double cameraFar(const Camera& camera) {
    return camera.far;
}
double cameraWidth(const Camera& camera) {
    return camera.size.width;
}
double cameraHeight(const Camera& camera) {
    return camera.size.height;
}
double translateScale(const Camera& camera) {
    return camera.translateScale;
}
// As `matrix2` makes them, which is how a script builds a camera's matrices.
int projectionMatrix(lua_State* state) {
    // Pushes a record made from the camera's matrix, not the camera's own object.
    pushMatrixRecord(state, lua::get<Camera>(state, 1).projectionMatrix);
    return 1;
}
int viewMatrix(lua_State* state) {
    pushMatrixRecord(state, lua::get<Camera>(state, 1).viewMatrix);
    return 1;
}

constexpr Member kCamera[] = {
    {"near", bound<cameraNear>, kReads, kFree, kGet},
    {"far", bound<cameraFar>, kReads, kFree, kGet},
    {"width", bound<cameraWidth>, kReads, kFree, kGet},
    {"height", bound<cameraHeight>, kReads, kFree, kGet},
    {"translateScale", bound<translateScale>, kReads, kFree, kGet},
    {"projectionMatrix", projectionMatrix, kReads, kFree, kGet},
    {"viewMatrix", viewMatrix, kReads, kFree, kGet},
};

} // namespace

void declareCameraClass(lua_State* state) {
    declareClass<Camera>(state, "camera", kCamera);
}

} // namespace vosa::script::types
