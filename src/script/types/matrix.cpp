/*
 * Gives scripts matrix arithmetic on Mat4 objects, the single-precision form. Some functions
 * change their first matrix in place and return nothing, while the others return a new matrix. The
 * scene's operations run on its wider Matrix, and their results are narrowed to Mat4.
 */
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using scene::Mat4;
using scene::Matrix;

// A matrix op of the scene's, on the shader form.
template <auto operation, class... A>
void inPlace(Mat4& matrix, A... arguments) {
    // The operation works on a widened copy, and only the assignment at the end changes the
    // caller's matrix. Each call rounds back to floats, so a long chain of calls gathers rounding
    // that a chain on Matrix would not.
    Matrix wide(matrix);
    operation(wide, arguments...);
    matrix = Mat4(wide);
}

Mat4 fromRows(lua_State* state) {
    lua::require(lua_gettop(state) == 4, "fromRows takes four rows");
    std::array<glm::dvec4, 4> rows;
    for (int row = 0; row < 4; ++row) {
        const auto values = lua::get<std::vector<double>>(state, row + 1);
        // The length is checked before the four elements are indexed, so a short row raises an
        // error instead of reading past the vector's end.
        lua::require(values.size() == 4, "a row has four numbers");
        rows[row] = {values[0], values[1], values[2], values[3]};
    }
    return Mat4(scene::fromRows(rows));
}

Mat4 identity() {
    // A single number fills the diagonal and leaves the other elements zero.
    return Mat4(1);
}

Mat4 copy(const Mat4& matrix) {
    return matrix;
}

int fromRowsFunction(lua_State* state) {
    lua::push(state, fromRows(state));
    return 1;
}

void multiply(Mat4& a, const Mat4& b) {
    // The product is complete before it is assigned, so `a` and `b` may be the same matrix. `b`
    // stands on the right and acts on a point first: with `a` moving by 5 and `b` scaling by 2, x
    // = 1 becomes 2 and then 7.
    a = a * b;
}

Mat4 createProjection(double right, double top, double near, double far) {
    return Mat4(scene::createProjection(right, top, near, far));
}

Mat4 createOrthographicProjection(double left, double right, double bottom, double top, double near, double far) {
    return Mat4(scene::createOrthographicProjection(left, right, bottom, top, near, far));
}

Mat4 createWeirdProjection(double width, double height, double eye, double near, double far) {
    return Mat4(scene::createWeirdProjection(width, height, eye, near, far));
}

// The types listed after an operation fix how many numbers follow the matrix: three for translate
// and scale, one for a rotation, none for transpose.
constexpr Member kMatrixModule[] = {
    {"identity", bound<identity>, kReads, kFree},
    {"copy", bound<copy>, kReads, kFree},
    {"fromRows", fromRowsFunction, kReads, kFree},
    {"mul", bound<multiply>, kReads, kFree},
    {"translate", bound<inPlace<scene::translate, double, double, double>>, kReads, kFree},
    {"scale", bound<inPlace<scene::scale, double, double, double>>, kReads, kFree},
    {"rotateX", bound<inPlace<scene::rotateX, double>>, kReads, kFree},
    {"rotateY", bound<inPlace<scene::rotateY, double>>, kReads, kFree},
    {"rotateZ", bound<inPlace<scene::rotateZ, double>>, kReads, kFree},
    {"transpose", bound<inPlace<scene::transpose>>, kReads, kFree},
    {"createProjection", bound<createProjection>, kReads, kFree},
    {"createOrthographicProjection", bound<createOrthographicProjection>, kReads, kFree},
    {"createWeirdProjection", bound<createWeirdProjection>, kReads, kFree},
    {"printMatrix", bound<printMatrix>, kReads, kFree},
};

} // namespace

const Declaration kMatrixModuleDeclaration{"matrix", Declaration::Of::module, kMatrixModule};

} // namespace vosa::script::types
