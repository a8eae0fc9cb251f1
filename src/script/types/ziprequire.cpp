#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

int newZipRequire(lua_State* state) {
    lua::push(state, zipRequire(state, luaL_checkstring(state, 1), luaL_checkstring(state, 2), collect(state, 3),
                                Caller::package));
    return 1;
}

// Each opens and builds a package, which spends as it goes.
constexpr Member kZipRequire[] = {{"new", newZipRequire, kReads, kSized}};

} // namespace

const Declaration kZipRequireModuleDeclaration{"ziprequire", Declaration::Of::module, kZipRequire};

} // namespace vosa::script::types
