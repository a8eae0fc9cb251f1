#include "content/packages/package_check.h"
#include "lua/protect.h"
#include "lua/state.h"
#include "script/package_files.h"
#include "script/runtime.h"
#include "script/types/shared.h"

// The loaders of package modules.
namespace vosa::script {

namespace types {

namespace {

constexpr const char* kScriptSuffix = ".lua";

} // namespace

const char* const kOpenFailed = "zipfile open failed";

int countOf(lua_State* state, const lua::Value& parameters) {
    parameters.push(state);
    const auto count = lua_istable(state, -1) ? static_cast<int>(lua_rawlen(state, -1)) : 0;
    lua_pop(state, 1);
    return count;
}

int pushParameters(lua_State* state, const lua::Value& parameters) {
    const int count = countOf(state, parameters);
    luaL_checkstack(state, count + 1, "too many parameters");
    parameters.push(state);
    for (int index = 1; index <= count; ++index)
        lua_rawgeti(state, -index, index);
    lua_remove(state, -count - 1);
    return count;
}

lua::Value collect(lua_State* state, int first) {
    const int top = lua_gettop(state);
    lua_createtable(state, std::max(top - first + 1, 0), 0);
    for (int index = first; index <= top; ++index) {
        lua_pushvalue(state, index);
        lua_rawseti(state, -2, index - first + 1);
    }
    lua::Value list(state, -1);
    lua_pop(state, 1);
    return list;
}

namespace {

// Logs what a loader could not do, unless the package was stopped in its own call, which logs the stop.
void logFailure(lua_State* state, Caller caller, std::initializer_list<std::string_view> line) {
    if (caller == Caller::app || !lua::isStopped(state))
        logFor(state, host::LogLevel::error, line);
}

// Sets a field of the node's handle, such as one the script could have added itself. False where it could not, which
// it logs unless the package was stopped.
bool setField(lua_State* state, const std::shared_ptr<scene::Node>& node, const char* name, const lua::Value& value) {
    const auto set = lua::protect(state, [&](lua_State* inner) {
        lua::push(inner, node);
        value.push(inner);
        lua_setfield(inner, -2, name);
    });
    if (!set && !lua::isStopped(state))
        logFor(state, host::LogLevel::error, {"ERROR: could not set ", name, ": ", set.error()});
    return bool(set);
}

lua::Value textValue(lua_State* state, const std::string& text) {
    lua::push(state, text);
    lua::Value value(state, -1);
    lua_pop(state, 1);
    return value;
}

} // namespace

std::shared_ptr<scene::Node> zipRequire(lua_State* state, const std::string& zipPath, const std::string& source,
                                        const lua::Value& parameters, Caller caller) {
    // Once one of its calls fails, nothing more of it runs: the package was stopped in it.
    const auto empty = scene::make<scene::Node>("ziprequire");
    if (!setField(state, empty, "zip_path", textValue(state, zipPath)) ||
        !setField(state, empty, "source", textValue(state, source)) ||
        !setField(state, empty, "parameters", parameters))
        return empty;

    const std::string entry = source + kScriptSuffix;
    const int count = countOf(state, parameters);
    logFor(state, host::LogLevel::info, {"ziprequire: ", std::to_string(count), " parameters, ", zipPath, ", ", entry});
    // A parameter's `__tostring` is the package's code, and may run on, as any other. Where it fails, the loader
    // is called by the app, which cannot give the package the error, so the package is stopped.
    const auto logged = lua::protect(state, [&](lua_State* inner) {
        parameters.push(inner);
        for (int index = 1; index <= count; ++index) {
            lua_pushcfunction(inner, [](lua_State* text) {
                lua_pushstring(text, lua::textOf(text, 1).c_str());
                return 1;
            });
            lua_rawgeti(inner, -2, index);
            if (lua_pcall(inner, 1, 1, 0) != LUA_OK) {
                lua::spend(inner, 0);
                logFor(inner, host::LogLevel::error,
                       {"ERROR: ziprequire(", zipPath, "):", entry, " failed: parameter ", std::to_string(index), ": ",
                        lua_type(inner, -1) == LUA_TSTRING ? lua_tostring(inner, -1) : luaL_typename(inner, -1)});
                lua::stop(inner, lua::Stop::error);
            }
            logFor(inner, host::LogLevel::info,
                   {"ziprequire parameter ", std::to_string(index), ": ", lua_tostring(inner, -1)});
            lua_pop(inner, 1);
        }
    });
    if (!logged) {
        logFailure(state, caller, {"ERROR: ziprequire(", zipPath, "):", entry, " failed: ", logged.error()});
        return empty;
    }

    const auto archive = content::openPackage(host::documents(zipPath));
    if (!archive) {
        logFor(state, host::LogLevel::info, {kOpenFailed, " ", zipPath});
        return empty;
    }
    for (const std::string& name : (*archive)->list().value_or(std::vector<std::string>())) {
        logFor(state, host::LogLevel::info, {"checking ", name});
        if (name != entry)
            continue;
        auto text = (*archive)->readAll(name);
        const auto built =
            text ? buildPackage(state, {fmt::format("ziprequire({}):{}", zipPath, name), std::move(*text), *archive},
                                [&](lua_State* inner) { return pushParameters(inner, parameters); })
                 : failure(text);
        if (!built) {
            logFailure(state, caller, {"ERROR: ziprequire(", zipPath, "):", name, " failed: ", built.error()});
            return empty;
        }
        setField(state, *built, "parameters", parameters);
        return *built;
    }
    return empty;
}

} // namespace types

void pushZipfile(lua_State* state) {
    lua::push(state, PackageFiles::zipfile());
}

} // namespace vosa::script
