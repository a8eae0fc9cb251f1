/*
 * Makes fixed-length arrays of 32-bit integers for scripts and accounts for their memory.
 * `newIntArray` checks the length, takes the charge, and only then allocates; `pushIntArray` puts
 * the array on the stack and hands the charge over to it.
 */
#include "script/int_array.h"

#include "base/rates.h"
#include "lua/state.h"
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script {

// Counts the elements' bytes alone: 1000 elements charge 4000.
std::shared_ptr<const lua::MemoryCharge> chargeIntArray(lua_State* state, std::size_t count) {
    return std::make_shared<const lua::MemoryCharge>(state, count * sizeof(std::int32_t));
}

int pushIntArray(lua_State* state, std::vector<std::int32_t> elements, std::shared_ptr<const lua::MemoryCharge> taken) {
    lua::push(state, types::IntArray{{std::move(elements)}});
    // Index -1 is the array just pushed, so nothing may be pushed between these two lines.
    lua::charge(state, {-1}, std::move(taken));
    return 1;
}

namespace types {
namespace {

constexpr lua_Integer kLongest = rates::kLongestIntArray;
static_assert(kLongest <= host::Bitmap::kMaxPixels, "an array fits in a bitmap");

int newIntArray(lua_State* state) {
    // A refused length gives the script nil and a message instead of raising an error.
    const auto refuse = [state](const char* message) {
        lua_pushnil(state);
        lua_pushstring(state, message);
        return 2;
    };
    // The type is compared exactly, so a numeric string such as "5" is refused too.
    if (lua_type(state, 1) != LUA_TNUMBER)
        return refuse("Parameter #1 should be a number.");
    // Negating the comparison also refuses NaN, which `< 1` would let through.
    if (!(lua_tonumber(state, 1) >= 1))
        return refuse("Parameter #1 should be a positive integer.");
    const auto count = lua::checked<std::size_t>(state, 1, {1, kLongest});
    auto taken = chargeIntArray(state, count);
    // The elements start at zero.
    return pushIntArray(state, std::vector<std::int32_t>(count), std::move(taken));
}

std::size_t arrayLength(const IntArray& array) {
    return array.data.values.size();
}

constexpr Member kArray[] = {
    {"data", recordOf<IntArray, &IntArray::data>, Access::reads, kFree, Kind::getter},
    {"data", bound<assignMember<IntArray, &IntArray::data>>, Access::reads, kFree, Kind::setter},
    {"length", bound<arrayLength>, Access::reads, kFree, Kind::getter},
};

// It charges the array's memory before it is made.
constexpr Member kModule[] = {{"newIntArray", newIntArray, Access::reads, kSized}};

} // namespace

void declareIntArrayClass(lua_State* state) {
    declareClass<IntArray>(state, "int_array", kArray);
}

const Declaration kArraysModuleDeclaration{"arrays", Declaration::Of::module, kModule};

} // namespace types
} // namespace vosa::script
