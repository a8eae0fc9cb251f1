/*
 * Gives scripts a few kinds of scene node, and matrix functions that work on plain Lua tables.
 * bindDrawing is the way in: it declares the node classes with their properties, then the modules
 * that hold constructors and the matrix functions, then the arrays. No C++ object stands behind a
 * matrix here: the functions copy its numbers out with readMatrix, compute on a Matrix, and store
 * the result with writeMatrix, into a table they were given or, through pushMatrixRecord, into a
 * new one. The table holds the whole state between calls, so a script may also edit its numbers
 * directly.
 */
#include "host/log.h"
#include "scene/circle.h"
#include "scene/fbo_ref.h"
#include "scene/image_ref.h"
#include "scene/matrix.h"
#include "script/binding.h"
#include "script/int_array.h"

namespace vosa::script {
namespace {

using scene::Matrix;

// A view of an image node's picture, which shares its texture.
template <class T>
std::shared_ptr<T> newImageView(scene::Image& image) {
    return scene::make<T>(image);
}

std::shared_ptr<scene::FboRef> newFboRef(scene::FboObject& layer) {
    return scene::make<scene::FboRef>(layer);
}

// The list of a matrix's columns at a stack index, made when it is missing, with its four columns.
void pushColumns(lua_State* state, int matrix) {
    // The index has to be absolute, because the pushes below move the top of the stack: -1 would
    // name the new list itself by the time the field is set.
    if (lua_getfield(state, matrix, "cols") != LUA_TTABLE) {
        lua_pop(state, 1);
        lua_createtable(state, 4, 0);
        // lua_setfield pops the value that it stores, so a second reference is pushed for it, and
        // the list stays on top just as when the field was found.
        lua_pushvalue(state, -1);
        lua_setfield(state, matrix, "cols");
    }
}

// Writes the elements into the matrix table at a stack index, in place.
void writeMatrix(lua_State* state, int matrix, const Matrix& elements) {
    luaL_checktype(state, matrix, LUA_TTABLE);
    pushColumns(state, matrix);
    for (int column = 0; column < 4; ++column) {
        // Columns that are already there are filled again rather than replaced, so a script that
        // keeps a reference to one sees the new numbers. Anything else in a column's place gives
        // way to a new list.
        if (lua_rawgeti(state, -1, column + 1) != LUA_TTABLE) {
            lua_pop(state, 1);
            lua_createtable(state, 4, 0);
            lua_pushvalue(state, -1);
            // The stack ends in cols, column, column here, which puts cols at -3. The store pops
            // one reference and leaves the other for the loop over the rows.
            lua_rawseti(state, -3, column + 1);
        }
        for (int row = 0; row < 4; ++row) {
            // Lua counts from 1 and the matrix from 0: elements[3][0] goes to cols[4][1].
            lua::pushNumber(state, elements[column][row]);
            lua_rawseti(state, -2, row + 1);
        }
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
}

// Makes nothing, unlike writeMatrix: a table whose `cols` is absent or incomplete raises an error.
// The matrix returned is a copy, so changing it leaves the table alone until it is written back.
Matrix readMatrix(lua_State* state, int matrix) {
    luaL_checktype(state, matrix, LUA_TTABLE);
    lua_getfield(state, matrix, "cols");
    const Matrix elements = matrixColumns(state, lua_gettop(state));
    lua_pop(state, 1);
    return elements;
}

// The numbers of so many arguments from a stack index on.
template <int count>
std::array<double, count> numbersFrom(lua_State* state, int first) {
    // With a count of 0, as for transpose, the array is empty and no argument is read.
    std::array<double, count> numbers{};
    for (int at = 0; at < count; ++at)
        numbers[at] = luaL_checknumber(state, first + at);
    return numbers;
}

// An operation that changes the matrix that it is given first.
template <auto operation, int count>
int inPlace(lua_State* state) {
    // The matrix and the numbers are read and checked before anything is written, so a bad
    // argument leaves the script's table as it was. The result is seen through that table, as
    // nothing is returned.
    Matrix matrix = readMatrix(state, 1);
    std::apply([&matrix](auto... numbers) { operation(matrix, numbers...); }, numbersFrom<count>(state, 2));
    writeMatrix(state, 1, matrix);
    return 0;
}

// A new matrix, made of so many numbers.
template <auto make, int count>
int made(lua_State* state) {
    pushMatrixRecord(state, std::apply(make, numbersFrom<count>(state, 1)));
    return 1;
}

// Takes the rows as four separate arguments, not as one list of lists. Each value is popped once
// read, so the arguments keep their indices; the third number of the second argument lands in
// rows[1][2].
std::array<glm::dvec4, 4> rowsOf(lua_State* state) {
    std::array<glm::dvec4, 4> rows;
    for (int row = 0; row < 4; ++row) {
        luaL_checktype(state, row + 1, LUA_TTABLE);
        for (int column = 0; column < 4; ++column) {
            lua_rawgeti(state, row + 1, column + 1);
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

// The source is read in full before the target is touched. The target may be an empty table, since
// writeMatrix makes the lists it lacks.
int set(lua_State* state) {
    writeMatrix(state, 1, readMatrix(state, 2));
    return 0;
}

// The new record has lists of its own, so a later change in place to either matrix does not show
// in the other.
int copy(lua_State* state) {
    pushMatrixRecord(state, readMatrix(state, 1));
    return 1;
}

// Stores first times second in the first table. Both are copied out before the write, so a matrix
// may be multiplied by itself.
int multiply(lua_State* state) {
    writeMatrix(state, 1, readMatrix(state, 1) * readMatrix(state, 2));
    return 0;
}

int printMatrix(lua_State* state) {
    scene::printMatrix(readMatrix(state, 1));
    return 0;
}

constexpr Member kImageRefModule[] = {{"new", bound<newImageView<scene::ImageRef>>, kReads, kFree}};
constexpr Member kImageCopyModule[] = {{"new", bound<newImageView<scene::ImageCopy>>, kReads, kFree}};
constexpr Member kFboRefModule[] = {{"new", bound<newFboRef>, kReads, kFree}};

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

using scene::FboRef;
using scene::ImageRef;

constexpr Member kImageRef[] = {
    {"blackness", bound<numberOf<ImageRef, &ImageRef::blackness>>, kReads, kFree, Kind::getter},
    {"blackness", bound<setNumberOf<ImageRef, &ImageRef::blackness>>, Access::changesOwn, kFree, Kind::setter},
    {"texture_id", textureIdOf<ImageRef, &ImageRef::texture>, kReads, kFree, Kind::getter},
    {"texture_id", setTextureIdOf<ImageRef, &ImageRef::setTexture>, Access::changesOwn, kFree, Kind::setter},
};

// Here texture_id has a getter and no setter, while image_ref has both.
constexpr Member kFboRef[] = {
    {"blackness", bound<numberOf<FboRef, &FboRef::blackness>>, kReads, kFree, Kind::getter},
    {"blackness", bound<setNumberOf<FboRef, &FboRef::blackness>>, Access::changesOwn, kFree, Kind::setter},
    {"texture_id", textureIdOf<FboRef, &FboRef::texture>, kReads, kFree, Kind::getter},
    {"objkilled", hookOf, kReads, kFree, Kind::getter},
    {"objkilled", setHookOf<FboRef, &FboRef::objkilled>, kReads, kFree, Kind::setter},
};

constexpr Declaration kModules[] = {
    {"image_ref", Declaration::Of::module, kImageRefModule},
    {"image_copy", Declaration::Of::module, kImageCopyModule},
    {"fbo_ref", Declaration::Of::module, kFboRefModule},
    {"matrix2", Declaration::Of::module, kMatrix2},
};

} // namespace

// Leaves one new table on the stack. It starts without `cols`, so writeMatrix builds the five
// lists; the index is taken from lua_gettop because writeMatrix needs one that holds while it
// pushes.
void pushMatrixRecord(lua_State* state, const Matrix& elements) {
    lua_createtable(state, 0, 1);
    writeMatrix(state, lua_gettop(state), elements);
}

// Takes the list of columns itself, not the table that has it as `cols`. It stands outside the
// unnamed namespace because setMat4 in bind_gl.cpp calls it too.
Matrix matrixColumns(lua_State* state, int index) {
    luaL_checktype(state, index, LUA_TTABLE);
    Matrix elements(0);
    for (int column = 0; column < 4; ++column) {
        lua_rawgeti(state, index, column + 1);
        luaL_argexpected(state, lua_istable(state, -1), index, "four columns of four numbers");
        for (int row = 0; row < 4; ++row) {
            lua_rawgeti(state, -1, row + 1);
            // lua_isnumber also accepts a string that reads as a number, such as "1.5", which
            // lua_tonumber then converts. Nil fails, so a short column raises an error instead of
            // leaving zeros.
            luaL_argexpected(state, lua_isnumber(state, -1), index, "four columns of four numbers");
            elements[column][row] = lua_tonumber(state, -1);
            lua_pop(state, 1);
        }
        lua_pop(state, 1);
    }
    return elements;
}

void bindDrawing(lua_State* state) {
    declareNodeClass<scene::CircleOutline, scene::Circle>(state, "circle_outline");
    declareNodeClass<ImageRef, scene::Quad>(state, "image_ref", kImageRef);
    // Names ImageRef, declared just above, as its second type, and lists no members of its own.
    declareNodeClass<scene::ImageCopy, ImageRef>(state, "image_copy");
    declareNodeClass<FboRef, scene::Focusable>(state, "fbo_ref", kFboRef);
    for (const Declaration& module : kModules)
        declareModule(state, module);
    bindArrays(state);
}

} // namespace vosa::script
