#include "script/package_files.h"

#include "host/log.h"
#include "lua/state.h"
#include "script/binding.h"

#include <lua.hpp>

#include <optional>

namespace vosa::script {
namespace {

// The registry's key for the userdata that holds the package's archive.
constexpr char kArchive = 0;

// The package's archive, and its log's account, found with it so that a call looks up one.
struct Held {
    std::shared_ptr<scene::Archive> archive;
    host::LogAccount* log = nullptr;
};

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

// While a package's call runs: its files, unless a package is being built around it, and its log.
struct Entered {
    explicit Entered(host::LogAccount* account) : log(account) {}

    host::LogScope log;
    std::optional<scene::AssetScope> files;
};

std::shared_ptr<void> enter(lua_State* state) {
    lua_rawgetp(state, LUA_REGISTRYINDEX, &kArchive);
    const Held* held = static_cast<const Held*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    auto entered = std::make_shared<Entered>(held ? held->log : nullptr);
    if (scene::AssetScope::zipfile())
        return entered;
    entered->files.emplace(held && held->archive ? held->archive : std::make_shared<Nothing>());
    return entered;
}

} // namespace

void PackageFiles::keep(lua_State* state, std::shared_ptr<scene::Archive> archive) {
    new (lua_newuserdatauv(state, sizeof(Held), 0)) Held{std::move(archive), logAccountOf(state)};
    lua_newtable(state);
    lua_pushcfunction(state, release);
    lua_setfield(state, -2, "__gc");
    lua_setmetatable(state, -2);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &kArchive);
    lua::setEntry(state, enter);
}

} // namespace vosa::script
