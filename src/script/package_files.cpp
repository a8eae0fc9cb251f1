#include "script/package_files.h"

#include "lua/state.h"

#include <lua.hpp>

namespace vosa::script {
namespace {

// The registry's key for the userdata that holds the package's archive.
constexpr char kArchive = 0;

using Held = std::shared_ptr<scene::Archive>;

int release(lua_State* state) {
    static_cast<Held*>(lua_touserdata(state, 1))->~Held();
    return 0;
}

// A package's own files, or an archive with none when it came without one: never the app's.
class Nothing final : public scene::Archive {
public:
    Result<std::string> readAll(const std::string& entry) override {
        return failure("The archive has no entry '{}'", entry);
    }
};

std::shared_ptr<void> enter(lua_State* state) {
    if (scene::AssetScope::zipfile())
        return nullptr;
    lua_rawgetp(state, LUA_REGISTRYINDEX, &kArchive);
    const Held* held = static_cast<const Held*>(lua_touserdata(state, -1));
    auto archive = held && *held ? *held : std::make_shared<Nothing>();
    lua_pop(state, 1);
    return std::make_shared<scene::AssetScope>(std::move(archive));
}

} // namespace

void PackageFiles::keep(lua_State* state, std::shared_ptr<scene::Archive> archive) {
    new (lua_newuserdatauv(state, sizeof(Held), 0)) Held(std::move(archive));
    lua_newtable(state);
    lua_pushcfunction(state, release);
    lua_setfield(state, -2, "__gc");
    lua_setmetatable(state, -2);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &kArchive);
    lua::setEntry(state, enter);
}

} // namespace vosa::script
