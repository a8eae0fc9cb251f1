/*
 * Opens a Lua state with the package limits and every binding, builds a package's root node in it,
 * and wraps both in an object that takes the package apart when it is destroyed. `Runtime::run`
 * goes through `openPackageState`, `buildPackage` and `keepRunning` in that order, and a caller
 * may take the same steps itself. The state's account ties them together: nodes made for it are
 * found by it and removed at the end.
 */
#include "script/runtime.h"

#include "data/files/zip.h"
#include "host/log.h"
#include "lua/state.h"
#include "scene/asset_source.h"
#include "scene/scene.h"
#include "script/binding.h"
#include "script/package_files.h"
#include "script/sandbox.h"

#include <algorithm>

namespace vosa::script {

// The processor is chosen when the app is compiled. On `__aarch64__` the text is "interpreted
// only, arm64, no options, " followed by `LUA_RELEASE`.
std::string compilerReport() {
#if defined(__x86_64__)
    constexpr const char* kProcessor = "x86_64";
#elif defined(__aarch64__)
    constexpr const char* kProcessor = "arm64";
#elif defined(__arm__)
    constexpr const char* kProcessor = "arm";
#else
    constexpr const char* kProcessor = "other";
#endif
    return fmt::format("interpreted only, {}, no options, {}", kProcessor, LUA_RELEASE);
}

namespace {

// Completes the line that `whenStopped` logs: a chunk named "shop" stopped for `Stop::time` gives
// "ERROR: shop ran on for too long and was stopped".
const char* whatItDid(lua::Stop why) {
    switch (why) {
    case lua::Stop::instructions:
    case lua::Stop::time: return "ran on for too long";
    case lua::Stop::memory: return "ran out of memory";
    case lua::Stop::finaliser: return "set a finaliser";
    case lua::Stop::error: return "raised an error that it could not be given";
    }
    return "broke a rule";
}

// Takes the nodes made for the account off the nodes made for others, below this one.
void detachWhatWasMadeFor(scene::Node& node, const ResourceAccount& account) {
    // Gathered first and detached after the loop, so that the list of children does not change
    // while it is walked. A child made for the account goes with all that hangs below it, so the
    // search goes down only into the others.
    std::vector<std::shared_ptr<scene::Node>> made;
    for (const auto& child : node.children()) {
        if (child->madeFor(account))
            made.push_back(child);
        else
            detachWhatWasMadeFor(*child, account);
    }
    for (const auto& child : made)
        node.detach(*child);
}

class Package final : public content::RunningPackage {
public:
    Package(std::unique_ptr<lua::State> state, std::shared_ptr<scene::Node> node, std::string chunkName)
        : state_(std::move(state)), node_(std::move(node)), chunkName_(std::move(chunkName)) {}

    // Closing the state lets go of every handle, and so of every cycle between the script's functions and the nodes.
    // What the package hung on the app's own nodes goes with it too, and so do its nodes that hold each other.
    ~Package() override {
        if (scene::Node* parent = node_->parent())
            parent->detach(*node_);
        // Needs the Lua state still open, so it comes before `close()`.
        if (state_->get())
            restoreTheAppsOwn(state_->get());
        if (scene::Scene::hasInstance()) {
            auto& scene = scene::Scene::instance();
            for (const auto& root : scene.scenestack())
                detachWhatWasMadeFor(*root, state_->account());
            // A node of the package's that took the user's gestures takes no more of them.
            if (const scene::Node* stealer = scene.getpointerStealer(); stealer && stealer->madeFor(state_->account()))
                scene.letPointersGo(*stealer);
        }
        // Ends the Lua state but not the `lua::State` object, whose account is still read below.
        state_->close();
        // Nodes of the package's that hold each other past its handles go too.
        if (scene::Scene::hasInstance())
            scene::Scene::instance().takeApartWhatWasMadeFor(state_->account());
    }

    const std::shared_ptr<scene::Node>& node() const override { return node_; }

    // The state and so the callback go with this package.
    void whenStopped(Callback<void()> stopped) override {
        state_->whenStopped([this, stopped = std::move(stopped)](lua::Stop why) {
            host::logError("ERROR: {} {} and was stopped", chunkName_, whatItDid(why));
            stopped();
        });
    }

private:
    // Declared before `node_`, and so destroyed after it: the package's hold on its node goes
    // while the state object still exists.
    std::unique_ptr<lua::State> state_;
    std::shared_ptr<scene::Node> node_;
    std::string chunkName_;
};

} // namespace

std::unique_ptr<lua::State> openPackageState(const PackageLimits& limits) {
    auto state = std::make_unique<lua::State>();
    state->limitInstructions(limits.instructions);
    state->limitTime(limits.time);
    state->limitMemory(limits.memory);
    state->limitHeap(limits.heap);
    state->countEachInstruction(limits.countEachInstruction);
    // Ties the renewal of the limits to the scene's period. While there is no scene the number
    // stays at 0.
    state->renewEach([] { return scene::Scene::hasInstance() ? scene::Scene::instance().period() : 0; });
    lua_State* raw = state->get();
    openSandbox(raw);
    openPackageLog(raw);
    bindNodes(raw);
    bindAnimator(raw);
    bindGl(raw);
    bindWidgets(raw);
    bindScrollers(raw);
    bindControls(raw);
    bindContent(raw);
    bindLoaders(raw);
    bindModels(raw);
    bindDrawing(raw);
    return state;
}

Result<std::unique_ptr<content::RunningPackage>> Runtime::run(const content::PackageModule& module) {
    auto state = openPackageState(limits);
    PackageFiles::keep(state->get(), module.archive);
    // `new` gets no arguments here. If building fails, the local `state` is destroyed on return
    // and no `Package` is made.
    auto node = buildPackage(state->get(), module, [](lua_State*) { return 0; });
    if (!node)
        return failure(node);
    return keepRunning(std::move(state), std::move(*node), module.chunkName);
}

std::unique_ptr<content::RunningPackage> keepRunning(std::unique_ptr<lua::State> state,
                                                     std::shared_ptr<scene::Node> node, std::string chunkName) {
    return std::make_unique<Package>(std::move(state), std::move(node), std::move(chunkName));
}

std::unique_ptr<lua::State> Runtime::openState() const {
    return openPackageState(limits);
}

std::vector<std::string> Runtime::moduleNames() const {
    const auto state = openPackageState(limits);
    lua_State* raw = state->get();
    std::vector<std::string> names;
    // Pushes one value whatever its type, so the single pop after the block balances the stack
    // even when there is no table.
    if (lua_getfield(raw, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE) == LUA_TTABLE) {
        for (lua_pushnil(raw); lua_next(raw, -2); lua_pop(raw, 1)) {
            // The type is checked before `lua_tostring`, which would turn a number key into a
            // string in place and confuse the next `lua_next`.
            if (lua_type(raw, -2) == LUA_TSTRING)
                names.emplace_back(lua_tostring(raw, -2));
        }
    }
    lua_pop(raw, 1);
    // `lua_next` gives keys in no set order.
    std::ranges::sort(names);
    return names;
}

Result<std::shared_ptr<scene::Node>> buildPackage(lua_State* state, const content::PackageModule& module,
                                                  const std::function<int(lua_State*)>& pushArguments) {
    std::shared_ptr<scene::Node> node;
    // Lua errors raised inside end up in `built`. The node is declared outside, so that it
    // outlives the call.
    const auto built = lua::protect(state, [&](lua_State* inner) {
        const std::string& text = module.source;
        // The "=" makes Lua show the rest of the name as it is in its messages.
        if (lua::loadChunk(inner, text, ("=" + module.chunkName).c_str()) != LUA_OK)
            lua_error(inner);
        // Asks for exactly one result, so a chunk that returns nothing leaves nil, which the table
        // check refuses.
        lua_call(inner, 0, 1);
        if (!lua_istable(inner, -1) || lua_getfield(inner, -1, "new") != LUA_TFUNCTION)
            luaL_error(inner, "the module has no constructor");
        // Both objects last to the end of the lambda, and so cover `pushArguments` and the
        // constructor; the module's top level has run before them.
        const scene::AssetScope zipfile(module.archive);
        const PackageFiles::Constructing constructing;
        // Must equal the number of values pushed above `new`: with two, the stack ends in `new`,
        // a, b, and the call replaces all three with its one result.
        const int count = pushArguments(inner);
        lua_call(inner, count, 1);
        if (!lua::toObject(inner, -1, lua::typeOf<scene::Node>))
            luaL_error(inner, "the constructor gave no node");
        node = lua::get<std::shared_ptr<scene::Node>>(inner, -1);
    });
    if (!built)
        return failure("Could not build {}: {}", module.chunkName, built.error());
    return node;
}

} // namespace vosa::script
