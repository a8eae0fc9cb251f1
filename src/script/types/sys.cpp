#include "base/resource_account.h"
#include "host/runtime.h"
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

// A picture decoded for the package. Decoding takes time in step with its pixels, so it spends by them in place of
// its time, as the image node's pictures are: a loaded machine stops no package that an idle one runs, and a flood of
// decodes still spends the budget.
template <class Decode>
int decodedBitmap(lua_State* state, Decode decode) {
    Result<host::Bitmap> bitmap = [&] {
        ResourceAccount::SizedWork work;
        Result<host::Bitmap> decoded = decode();
        if (decoded)
            work.made(decoded->bytes().size());
        return decoded;
    }();
    return failedBitmap(state, std::move(bitmap));
}

lua_Integer timestamp() {
    return static_cast<lua_Integer>(host::timestamp().time_since_epoch().count());
}

std::string getOsName() {
    return host::isIos() ? "ios" : "android";
}

std::string getOsVersion() {
    return host::services().properties.os_version;
}

void requestRepaint() {
    host::requestRepaint();
}

int loadBitmap(lua_State* state) {
    const std::string name = luaL_checkstring(state, 1);
    return decodedBitmap(state, [&] { return host::loadBitmap(name); });
}

// Only what a package may have of the system: the clock, the platform, repaints, and pictures from bytes or the app's
// resources, each decoded picture spending by its pixels.
constexpr Member kSysModule[] = {
    {"timestamp", bound<timestamp>, kReads, kFree},       {"getOsName", bound<getOsName>, kReads, kFree},
    {"getOsVersion", bound<getOsVersion>, kReads, kFree}, {"requestRepaint", bound<requestRepaint>, kReads, kFree},
    {"loadBitmap", loadBitmap, kReads, kSized},           {"loadBitmapFromData", loadBitmapFromData, kReads, kSized},
    {"createBitmap", newWithSize, kReads, kNewBitmap},    {"bitmapTexImage", texImage, kReads, kSized},
};

} // namespace

const Declaration kSysModuleDeclaration{"sys", Declaration::Of::module, kSysModule};

} // namespace vosa::script::types
