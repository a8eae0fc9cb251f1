/*
 * Keeps matrices as plain Lua tables and does their arithmetic natively. An operation reads the
 * table into a Matrix, computes, and then either writes back into the table it was given or pushes
 * a new one. Reading goes through matrixColumns, which checks all sixteen numbers, and writing
 * goes through writeMatrix. Elements are addressed by column and then row, from 1 in Lua and from
 * 0 in C++.
 */
#include "scene/matrix.h"
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using scene::Matrix;

// The list of a matrix's columns at a stack index, made when it is missing, with its four columns.
void pushColumns(lua_State* state, int matrix) {
    // Either way one `cols` table is left on top of the stack for the caller to pop. A new table
    // is pushed twice because lua_setfield takes one copy. Any value that is not a table is
    // replaced, not only nil.
    if (lua_getfield(state, matrix, "cols") != LUA_TTABLE) {
        lua_pop(state, 1);
        lua_createtable(state, 4, 0);
        lua_pushvalue(state, -1);
        lua_setfield(state, matrix, "cols");
    }
}

// Writes the elements into the matrix table at a stack index, in place.
void writeMatrix(lua_State* state, int matrix, const Matrix& elements) {
    // `matrix` has to be an absolute stack index, because the pushes below would shift what a
    // negative one refers to.
    luaL_checktype(state, matrix, LUA_TTABLE);
    pushColumns(state, matrix);
    for (int column = 0; column < 4; ++column) {
        // A column table that exists is filled again rather than replaced, so a script holding a
        // reference to it sees the new numbers.
        if (lua_rawgeti(state, -1, column + 1) != LUA_TTABLE) {
            lua_pop(state, 1);
            lua_createtable(state, 4, 0);
            lua_pushvalue(state, -1);
            lua_rawseti(state, -3, column + 1);
        }
        for (int row = 0; row < 4; ++row) {
            // The x of a translation, elements[3][0], lands in cols[4][1].
            lua::pushNumber(state, elements[column][row]);
            lua_rawseti(state, -2, row + 1);
        }
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
}

Matrix readMatrix(lua_State* state, int matrix) {
    luaL_checktype(state, matrix, LUA_TTABLE);
    lua_getfield(state, matrix, "cols");
    // lua_gettop gives the absolute index of the `cols` value just pushed. If the field is
    // missing, that value is nil and the type check in matrixColumns raises the error.
    const Matrix elements = matrixColumns(state, lua_gettop(state));
    lua_pop(state, 1);
    return elements;
}

// The numbers of so many arguments from a stack index on.
template <int count>
std::array<double, count> numbersFrom(lua_State* state, int first) {
    std::array<double, count> numbers{};
    // An absent argument raises an error, while a numeric string is accepted. With a count of 0,
    // as for transpose, nothing is read.
    for (int at = 0; at < count; ++at)
        numbers[at] = luaL_checknumber(state, first + at);
    return numbers;
}

// An operation that changes the matrix that it is given first.
template <auto operation, int count>
int inPlace(lua_State* state) {
    Matrix matrix = readMatrix(state, 1);
    // The numbers are checked before anything is written, so a bad argument leaves the script's
    // table unchanged. For translate, arguments 2 to 4 are spread into operation(matrix, x, y, z).
    std::apply([&matrix](auto... numbers) { operation(matrix, numbers...); }, numbersFrom<count>(state, 2));
    writeMatrix(state, 1, matrix);
    return 0;
}

// A new matrix, made of so many numbers.
template <auto make, int count>
int made(lua_State* state) {
    // No matrix is passed in here, so the numbers start at argument 1.
    pushMatrixRecord(state, std::apply(make, numbersFrom<count>(state, 1)));
    return 1;
}

std::array<glm::dvec4, 4> rowsOf(lua_State* state) {
    std::array<glm::dvec4, 4> rows;
    for (int row = 0; row < 4; ++row) {
        luaL_checktype(state, row + 1, LUA_TTABLE);
        for (int column = 0; column < 4; ++column) {
            lua_rawgeti(state, row + 1, column + 1);
            // Here the outer index is the row, the opposite of `cols`; scene::fromRows takes the
            // rows in this form.
            rows[row][column] = luaL_checknumber(state, -1);
            lua_pop(state, 1);
        }
    }
    return rows;
}

int identity(lua_State* state) {
    pushMatrixRecord(state, scene::identity());
    return 1;
}

int fromRows(lua_State* state) {
    pushMatrixRecord(state, scene::fromRows(rowsOf(state)));
    return 1;
}

int set(lua_State* state) {
    // The source is read in full before the first write, so a malformed one raises an error with
    // the target still intact.
    writeMatrix(state, 1, readMatrix(state, 2));
    return 0;
}

int copy(lua_State* state) {
    pushMatrixRecord(state, readMatrix(state, 1));
    return 1;
}

int multiply(lua_State* state) {
    // Both operands are native copies by the time the result is written, so multiplying a table by
    // itself squares it correctly. The result replaces the first operand.
    writeMatrix(state, 1, readMatrix(state, 1) * readMatrix(state, 2));
    return 0;
}

int printMatrix(lua_State* state) {
    scene::printMatrix(readMatrix(state, 1));
    return 0;
}

// The node matrices' twin in double precision: a table with `cols`, four lists of four numbers, one for each column.
// Each works on a matrix of sixteen numbers.
constexpr Member kMatrix2[] = {
    {"identity", identity, kReads, kFree},
    {"fromRows", fromRows, kReads, kFree},
    {"set", set, kReads, kFree},
    {"copy", copy, kReads, kFree},
    {"createProjection", made<scene::createProjection, 4>, kReads, kFree},
    {"createOrthographicProjection", made<scene::createOrthographicProjection, 6>, kReads, kFree},
    {"createWeirdProjection", made<scene::createWeirdProjection, 5>, kReads, kFree},
    {"mul", multiply, kReads, kFree},
    {"translate", inPlace<scene::translate, 3>, kReads, kFree},
    {"scale", inPlace<scene::scale, 3>, kReads, kFree},
    {"rotateX", inPlace<scene::rotateX, 1>, kReads, kFree},
    {"rotateY", inPlace<scene::rotateY, 1>, kReads, kFree},
    {"rotateZ", inPlace<scene::rotateZ, 1>, kReads, kFree},
    {"transpose", inPlace<scene::transpose, 0>, kReads, kFree},
    {"printMatrix", printMatrix, kReads, kFree},
};

} // namespace

const Declaration kMatrix2ModuleDeclaration{"matrix2", Declaration::Of::module, kMatrix2};

} // namespace vosa::script::types

namespace vosa::script {

using scene::Matrix;

void pushMatrixRecord(lua_State* state, const Matrix& elements) {
    // The table has room for its one field, `cols`. writeMatrix leaves the stack as it found it,
    // so the finished record stays on top as the result.
    lua_createtable(state, 0, 1);
    types::writeMatrix(state, lua_gettop(state), elements);
}

Matrix matrixColumns(lua_State* state, int index) {
    luaL_checktype(state, index, LUA_TTABLE);
    Matrix elements(0);
    for (int column = 0; column < 4; ++column) {
        // Raw reads bypass metamethods, so the columns and numbers must really be in the tables.
        // Entries past the fourth are ignored.
        lua_rawgeti(state, index, column + 1);
        luaL_argexpected(state, lua_istable(state, -1), index, "four columns of four numbers");
        for (int row = 0; row < 4; ++row) {
            lua_rawgeti(state, -1, row + 1);
            // lua_isnumber also accepts a string such as "2", which lua_tonumber then converts.
            luaL_argexpected(state, lua_isnumber(state, -1), index, "four columns of four numbers");
            elements[column][row] = lua_tonumber(state, -1);
            lua_pop(state, 1);
        }
        lua_pop(state, 1);
    }
    return elements;
}

} // namespace vosa::script
