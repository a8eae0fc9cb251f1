#include "lua/array.h"
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using scene::Mat4;

// Reads a column as the four floats that it holds, in place.
void readColumn(lua_State* state, const lua::Array& columns, lua_Integer index) {
    float* column = glm::value_ptr(columns.at<glm::vec4>(index));
    lua::push(state, lua::Array::inPlace<float>(columns.first, std::span(column, 4)));
}

int columns(lua_State* state) {
    Mat4& matrix = lua::get<Mat4>(state, 1);
    lua::push(state, lua::Array{.first = {lua::ownerOf(state, 1), &matrix[0]}, .size = 4, .read = readColumn});
    return 1;
}

Mat4 zero() {
    return Mat4(0);
}

// `set` copies a `matrix2` matrix's columns into one of the buffers that a node hands its shaders.
int setMat4(lua_State* state) {
    lua::get<Mat4>(state, 1) = Mat4(matrixColumns(state, 2));
    return 0;
}

constexpr Member kMat4[] = {{"cols", columns, kReads, kFree, kGet}};

constexpr Member kMat4Module[] = {
    {"Mat4", bound<zero>, kReads, kFree},
    {"zero", bound<zero>, kReads, kFree},
    {"set", setMat4, kReads, kFree},
    {"printMatrix", bound<printMatrix>, kReads, kFree},
};

} // namespace

void declareMat4Class(lua_State* state) {
    declareClass<Mat4>(state, "Mat4", kMat4);
}

const Declaration kMat4ModuleDeclaration{"mat4", Declaration::Of::module, kMat4Module};

} // namespace vosa::script::types
