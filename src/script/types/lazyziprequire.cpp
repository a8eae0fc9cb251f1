#include "content/packages/package_check.h"
#include "data/files/zip.h"
#include "lua/state.h"
#include "script/package_files.h"
#include "script/types/shared.h"
#include "script/types/types.h"
#include "widgets/containers/lazy_loader.h"

namespace vosa::script::types {
namespace {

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

template <auto member>
auto placeholderValue(const ZipPlaceholder& loader) {
    return loader.*member;
}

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

constexpr Member kLazyZipRequire[] = {{"new", newPlaceholder<ZipPlaceholder::Source::appModule>, kReads, kFree}};
constexpr Member kLazyZipRequire2[] = {{"new", newPlaceholder<ZipPlaceholder::Source::archiveModule>, kReads, kFree}};

} // namespace

void declareLazyZipRequireClass(lua_State* state) {
    declareNodeClass<ZipPlaceholder, scene::Node>(state, "lazyziprequire", kPlaceholder);
}

// Both make placeholders of the class above: the second builds a module of the archive itself.
const Declaration kLazyZipRequireModuleDeclaration{"lazyziprequire", Declaration::Of::module, kLazyZipRequire};
const Declaration kLazyZipRequire2ModuleDeclaration{"lazyziprequire2", Declaration::Of::module, kLazyZipRequire2};

} // namespace vosa::script::types
