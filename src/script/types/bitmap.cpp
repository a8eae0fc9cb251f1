#include "base/rates.h"
#include "lua/state.h"
#include "script/int_array.h"
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

// Overlaying reads each pixel of the other bitmap, and makes one of the size of the first.
std::int64_t overlayCost(lua_State* state) {
    const auto* bitmap = static_cast<const host::Bitmap*>(lua::toObject(state, 1, lua::typeOf<host::Bitmap>));
    const auto* other = static_cast<const host::Bitmap*>(lua::toObject(state, 2, lua::typeOf<host::Bitmap>));
    if (!bitmap || !other)
        return 0;
    return std::int64_t{other->width()} * other->height() +
           pixelsOf(bitmap->width(), bitmap->height()) * rates::kInstructionsPerPixel;
}

// The bitmap that `make` gives, charged by its size before it is made.
template <class Make>
int madeBitmap(lua_State* state, double width, double height, int bitsPerPixel, Make make) {
    auto taken = chargeBeforeMaking(state, width, height, bitsPerPixel);
    Result<host::Bitmap> made = make();
    if (!made)
        return failedBitmap(state, std::move(made));
    return pushBitmap(state, std::move(*made), std::move(taken));
}

// Bitmaps that a package draws into for itself, and the module's formats. Saving one is writing a file, which a
// package may not do.
void openBitmap(lua_State* state, int module) {
    for (const auto& [name, format] : {std::pair{"JPG", host::ImageFormat::jpg}, {"PNG", host::ImageFormat::png}}) {
        lua_pushinteger(state, static_cast<int>(format));
        lua_setfield(state, module, name);
    }
}

// Pixels may have fractions, which are cut off; NaN or an infinity stands for no pixel, and the bitmap cannot be made.
bool areFinite(std::initializer_list<double> numbers) {
    return std::ranges::all_of(numbers, [](double number) { return std::isfinite(number); });
}

int overlay(lua_State* state) {
    const auto& bitmap = lua::get<host::Bitmap>(state, 1);
    const auto& other = lua::get<host::Bitmap>(state, 2);
    const Point topLeft{luaL_optnumber(state, 3, 0), luaL_optnumber(state, 4, 0)};
    if (!areFinite({topLeft.x, topLeft.y}))
        return failedBitmap(state, failure("no place"));
    return madeBitmap(state, bitmap.width(), bitmap.height(), bitmap.bitsPerPixel(),
                      [&] { return bitmap.overlay(other, topLeft); });
}

int scaled(lua_State* state) {
    const double width = luaL_checknumber(state, 2);
    const double height = luaL_checknumber(state, 3);
    if (!areFinite({width, height}))
        return failedBitmap(state, failure("no size"));
    const auto& bitmap = lua::get<host::Bitmap>(state, 1);
    return madeBitmap(state, width, height, bitmap.bitsPerPixel(), [&] { return bitmap.scale(width, height); });
}

int copyRegion(lua_State* state) {
    const Rect region{luaL_checknumber(state, 2), luaL_checknumber(state, 3), luaL_checknumber(state, 4),
                      luaL_checknumber(state, 5)};
    if (!areFinite({region.x, region.y, region.width, region.height}))
        return failedBitmap(state, failure("no region"));
    const auto& bitmap = lua::get<host::Bitmap>(state, 1);
    return madeBitmap(state, region.width, region.height, bitmap.bitsPerPixel(),
                      [&] { return bitmap.copyRegion(region); });
}

// Channels from 0 to 255, opaque unless an alpha is given. A level that is NaN is refused as the host refuses to fill:
// with false and the text.
int clear(lua_State* state) {
    constexpr int kAlpha = 3; // after red, green and blue, from the second argument on
    std::array<std::uint8_t, 4> levels{};
    for (int channel = 0; channel < 4; ++channel) {
        const lua_Number wanted = luaL_optnumber(state, channel + 2, channel == kAlpha ? 255 : 0);
        if (std::isnan(wanted)) {
            lua_pushboolean(state, false);
            lua::push(state, std::string("Error while clearing bitmap."));
            return 2;
        }
        levels[channel] = static_cast<std::uint8_t>(std::clamp<lua_Number>(wanted, 0, 255));
    }
    lua::get<host::Bitmap>(state, 1).clear({levels[0], levels[1], levels[2], levels[3]});
    lua_pushboolean(state, true);
    return 1;
}

// A colour packed as `getPixelData` gives it, alpha over red, green and blue, signed or not. A pixel outside the
// bitmap is left alone.
int setPixel(lua_State* state) {
    constexpr lua::Range kPacked{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::uint32_t>::max()};
    auto& bitmap = lua::get<host::Bitmap>(state, 1);
    const int x = lua::checked<int>(state, 2);
    const int y = lua::checked<int>(state, 3);
    const auto packed = static_cast<std::uint32_t>(lua::checkInteger(state, 4, kPacked));
    const auto byte = [packed](int shift) { return static_cast<std::uint8_t>((packed >> shift) & 0xFF); };
    bitmap.setPixel(x, y, {byte(16), byte(8), byte(0), byte(24)});
    return 0;
}

// Every pixel, row by row from the top left, in a new integer array.
int getPixelData(lua_State* state) {
    const auto& bitmap = lua::get<host::Bitmap>(state, 1);
    auto taken = chargeIntArray(state, std::size_t(bitmap.width()) * std::size_t(bitmap.height()));
    return pushIntArray(state, bitmap.getPixelData(), std::move(taken));
}

template <host::ImageFormat format>
int formatOf(const host::Bitmap&) {
    return static_cast<int>(format);
}

constexpr Member kBitmap[] = {
    {"JPG", bound<formatOf<host::ImageFormat::jpg>>, kReads, kFree, kGet},
    {"PNG", bound<formatOf<host::ImageFormat::png>>, kReads, kFree, kGet},
    {"width", bound<&host::Bitmap::width>, kReads, kFree, kGet},
    {"height", bound<&host::Bitmap::height>, kReads, kFree, kGet},
    {"overlay", overlay, kReads, Cost::fromArguments(overlayCost), kMethod},
    {"scale", scaled, kReads, Cost::fromArguments(madeCost<2>), kMethod},
    {"copyRegion", copyRegion, kReads, Cost::fromArguments(madeCost<4>), kMethod},
    {"clear", clear, kOwn, kFree, kMethod},
    {"setPixel", setPixel, kOwn, kFree, kMethod},
    {"getPixelData", getPixelData, kReads, kSized, kMethod},
    {"texImage", texImage, kReads, kSized, kMethod},
};

constexpr Member kBitmapModule[] = {
    {"newWithSize", newWithSize, kReads, kNewBitmap},
    {"newFromData", loadBitmapFromData, kReads, kSized},
};

} // namespace

void declareBitmapClass(lua_State* state) {
    declareClass<host::Bitmap>(state, "bitmap", kBitmap);
}

const Declaration kBitmapModuleDeclaration{"bitmap", Declaration::Of::module, kBitmapModule, openBitmap};

} // namespace vosa::script::types
