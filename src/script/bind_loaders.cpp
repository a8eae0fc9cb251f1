#include "base/resource_account.h"
#include "content/packages/package_check.h"
#include "data/files/zip.h"
#include "lua/state.h"
#include "script/binding.h"
#include "script/package_files.h"
#include "script/runtime.h"
#include "widgets/containers/lazy_loader.h"

namespace vosa::script {
namespace {

constexpr const char* kScriptSuffix = ".lua";
constexpr const char* kOpenFailed = "zipfile open failed";

// The parameters of a loader, as the script gave them: a list, kept by the loader.
int countOf(lua_State* state, const lua::Value& parameters) {
    parameters.push(state);
    const auto count = lua_istable(state, -1) ? static_cast<int>(lua_rawlen(state, -1)) : 0;
    lua_pop(state, 1);
    return count;
}

// A script may make the list as long as it likes, and the stack must have room for all of it.
int pushParameters(lua_State* state, const lua::Value& parameters) {
    const int count = countOf(state, parameters);
    luaL_checkstack(state, count + 1, "too many parameters");
    parameters.push(state);
    for (int index = 1; index <= count; ++index)
        lua_rawgeti(state, -index, index);
    lua_remove(state, -count - 1);
    return count;
}

// Takes the values from a stack index on as a list.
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

// Who asked for a loader's work. Where a call of the package's asked, a stop in the work goes on up to that call, which
// logs it; where the app asked, the loader's own line is all that says why it failed.
enum class Caller : std::uint8_t { package, app };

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

// Runs the module `source` of the archive with the parameters: the node that it builds, or an empty one.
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

int newZipRequire(lua_State* state) {
    lua::push(state, zipRequire(state, luaL_checkstring(state, 1), luaL_checkstring(state, 2), collect(state, 3),
                                Caller::package));
    return 1;
}

// A placeholder whose content is built only when its container brings it near: one of the bound modules built with an
// archive as the source of its files, or a module of the archive itself.
class ZipPlaceholder final : public widgets::LazyLoader {
public:
    enum class Source { appModule, archiveModule };

    ZipPlaceholder(Source kind, std::string zipPath, std::string source, lua::Value parameters)
        : LazyLoader("lazyziprequire", nullptr), kind(kind), zip_path(std::move(zipPath)), source(std::move(source)),
          parameters(std::move(parameters)) {}

    void load_content() override {
        lua_State* state = parameters.state();
        if (kind == Source::appModule)
            logFor(state, host::LogLevel::info,
                   {"lazyziprequire load ", zip_path, " ", source, " ",
                    std::to_string(state ? countOf(state, parameters) : 0)});
        // Where the package is stopped, or the frame's budget is spent, nothing of it may run: the content waits.
        if (loaded || !state || lua::isStopped(state) || lua::skipsCalls(state))
            return;
        loaded = true;
        content = kind == Source::appModule ? buildAppModule(state)
                                            : zipRequire(state, zip_path, source, parameters, Caller::app);
        add(content);
        resize(content->width(), content->height());
        loadlistener();
    }

    void unload_content() override {
        if (kind == Source::appModule) {
            lua_State* state = parameters.state();
            logFor(state, host::LogLevel::info,
                   {"lazyziprequire unload ", zip_path, " ", source, " ", content ? content->identifier : "nil", " ",
                    std::to_string(state ? countOf(state, parameters) : 0)});
        }
        LazyLoader::unload_content();
    }

    const Source kind;
    const std::string zip_path;
    const std::string source;
    const lua::Value parameters;

private:
    std::shared_ptr<scene::Node> buildAppModule(lua_State* state) const {
        // Around a package's constructor, its archive is `zipfile` and is the one built with. Anywhere else, such as in
        // a scroll container's step, the placeholder's own archive is opened, shown as `zipfile` and closed again;
        // one that cannot be opened leaves `zipfile` nil, and the module reads the package's own files, as its
        // callbacks do.
        std::shared_ptr<data::Zip> opened;
        if (PackageFiles::zipfile()) {
            host::log("WARNING: zip file is open!");
        } else if (auto archive = content::openPackage(host::documents(zip_path))) {
            opened = std::move(*archive);
        } else {
            logFor(parameters.state(), host::LogLevel::info, {kOpenFailed, " ", zip_path});
        }
        const bool shown = opened || PackageFiles::zipfile();
        const scene::AssetScope zipfile(opened ? opened : scene::AssetScope::zipfile());
        std::optional<PackageFiles::Constructing> constructing;
        if (shown)
            constructing.emplace();
        std::shared_ptr<scene::Node> built;
        const auto done = lua::protect(state, [&](lua_State* inner) {
            lua_getglobal(inner, "require");
            lua::push(inner, source);
            lua_call(inner, 1, 1);
            lua_getfield(inner, -1, "new");
            lua_call(inner, pushParameters(inner, parameters), 1);
            built = lua::get<std::shared_ptr<scene::Node>>(inner, -1);
        });
        if (!done)
            logFor(state, host::LogLevel::error,
                   {"ERROR: lazyziprequire(", zip_path, "):", source, " failed: ", done.error()});
        return built ? built : scene::make<scene::Node>("EMPTY CONTENT");
    }
};

template <ZipPlaceholder::Source kind>
int newPlaceholder(lua_State* state) {
    lua::push(state, scene::make<ZipPlaceholder>(kind, luaL_checkstring(state, 1), luaL_checkstring(state, 2),
                                                 collect(state, 3)));
    return 1;
}

// What an archive gives for what it cannot read: nothing, and true for the failure.
int failedRead(lua_State* state) {
    lua_pushnil(state);
    lua_pushboolean(state, true);
    return 2;
}

// Inflating takes time in step with the bytes that it makes, and the archive spends from the budget by them.
Result<std::string> readEntry(scene::Archive& archive, const std::string& name) {
    return archive.readAll(name);
}

int readAll(lua_State* state) {
    const auto text = readEntry(lua::get<scene::Archive>(state, 1), luaL_checkstring(state, 2));
    if (!text)
        return failedRead(state);
    lua::push(state, *text);
    lua_pushboolean(state, false);
    return 2;
}

int list(lua_State* state) {
    auto* zip = dynamic_cast<data::Zip*>(&lua::get<scene::Archive>(state, 1));
    const auto names = zip ? zip->list() : Result<std::vector<std::string>>();
    if (!zip || !names || names->empty())
        return failedRead(state);
    lua_createtable(state, static_cast<int>(names->size()), 0);
    for (std::size_t index = 0; index < names->size(); ++index) {
        lua::push(state, (*names)[index]);
        lua_rawseti(state, -2, static_cast<lua_Integer>(index) + 1);
    }
    return 1;
}

// Every archive that a package reaches is one that the app still reads its files from, for as long as the package's
// nodes live, and closes itself: closing it does nothing.
int close(lua_State*) {
    return 0;
}

template <auto member>
auto placeholderValue(const ZipPlaceholder& loader) {
    return loader.*member;
}

constexpr Member kArchive[] = {
    {"readAll", readAll, kReads, kSized, kMethod},
    {"list", list, kReads, kFree, kMethod},
    {"close", close, kReads, kFree, kMethod},
};

constexpr Member kPlaceholder[] = {
    {"zip_path", bound<placeholderValue<&ZipPlaceholder::zip_path>>, kReads, kFree, kGet},
    {"source", bound<placeholderValue<&ZipPlaceholder::source>>, kReads, kFree, kGet},
    {"parameters", bound<placeholderValue<&ZipPlaceholder::parameters>>, kReads, kFree, kGet},
    {"content", bound<placeholderValue<&ZipPlaceholder::content>>, kReads, kFree, kGet},
    {"load_content", bound<&ZipPlaceholder::load_content>, kOwn, kSized, kMethod},
    {"unload_content", bound<&ZipPlaceholder::unload_content>, kOwn, kFree, kMethod},
    {"loaded", bound<valueOf<ZipPlaceholder, &ZipPlaceholder::loaded>>, kReads, kFree, kGet},
    {"loaded", bound<assignMember<ZipPlaceholder, &ZipPlaceholder::loaded>>, kOwn, kFree, Kind::setter},
    {"loadlistener", hookOf, kReads, kFree, kGet},
    {"loadlistener", setHookOf<ZipPlaceholder, &ZipPlaceholder::loadlistener>, Access::hooks, kFree, Kind::setter},
};

// Each opens and builds a package, which spends as it goes.
constexpr Member kZipRequire[] = {{"new", newZipRequire, kReads, kSized}};
constexpr Member kLazyZipRequire[] = {{"new", newPlaceholder<ZipPlaceholder::Source::appModule>, kReads, kFree}};
constexpr Member kLazyZipRequire2[] = {{"new", newPlaceholder<ZipPlaceholder::Source::archiveModule>, kReads, kFree}};

using enum Declaration::Of;
constexpr Declaration kModules[] = {
    {"ziprequire", module, kZipRequire},
    {"lazyziprequire", module, kLazyZipRequire},
    {"lazyziprequire2", module, kLazyZipRequire2},
};

} // namespace

void pushZipfile(lua_State* state) {
    lua::push(state, PackageFiles::zipfile());
}

void bindLoaders(lua_State* state) {
    declareClass<scene::Archive>(state, "Zip", kArchive);
    declareNodeClass<ZipPlaceholder, scene::Node>(state, "lazyziprequire", kPlaceholder);
    for (const Declaration& module : kModules)
        declareModule(state, module);
}

} // namespace vosa::script
