/*
 * Lets scripts build and drive the loading spinner node. The module's `new` turns up to three
 * optional arguments into the widget's options, and the member table exposes its start and stop,
 * its parts and its hooks. A function handed to `stop` goes into the same `completefunc` field
 * that a script can set for itself, so the later of the two is the one kept.
 */
#include "widgets/controls/loading.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace widgets;

int newLoading(lua_State* state) {
    Loading::Options options{.text = lua_isnoneornil(state, 1) ? std::string("Loading") : layoutText(state, 1)};
    // The test for none or nil comes first because lua_toboolean reads both as false, which would
    // turn an omitted flag off. So new(nil, false) gives the text "Loading", `start` false and
    // `withbg` true.
    options.start = lua_isnoneornil(state, 2) || lua_toboolean(state, 2);
    options.withbg = lua_isnoneornil(state, 3) || lua_toboolean(state, 3);
    lua::push(state, scene::make<Loading>(options));
    return 1;
}

// A function given is kept as `completefunc`, which the script reads back until the fade-out has run.
int stopLoading(lua_State* state) {
    Loading& spinner = lua::get<Loading>(state, 1);
    // The function is stored before the spinner is stopped, so it is already in place for whatever
    // the stop sets off. Anything but a function leaves an earlier `completefunc` alone.
    if (lua_isfunction(state, 3)) {
        lua_pushvalue(state, 3);
        lua_setfield(state, 1, "completefunc");
    }
    // An omitted or nil second argument counts as false, so the spinner stops without a fade.
    spinner.stop(lua_toboolean(state, 2) ? Loading::Fade::yes : Loading::Fade::no);
    return 0;
}

std::int64_t startTime(const Loading& spinner) {
    return toEpochMs(spinner.startTime());
}

int completefunc(lua_State* state) {
    // The native hook decides whether there is anything to read; once it is empty the script gets
    // nil.
    if (lua::get<Loading>(state, 1).completefunc)
        return detail::readHook(state, "completefunc");
    lua_pushnil(state);
    return 1;
}

constexpr Member kLoading[] = {
    {"start", bound<&Loading::start>, kOwn, kFree, kMethod},
    {"stop", stopLoading, kOwn, kFree, kMethod},
    {"loading", bound<&Loading::loading>, kReads, kFree, kGet},
    {"startTime", bound<startTime>, kReads, kFree, kGet},
    {"bg", bound<valueOf<Loading, &Loading::bg>>, kReads, kFree, kGet},
    {"img", bound<valueOf<Loading, &Loading::img>>, kReads, kFree, kGet},
    {"text", bound<valueOf<Loading, &Loading::text>>, kReads, kFree, kGet},
    {"postspin", hookOf, kReads, kFree, kGet},
    {"postspin", setHookOf<Loading, &Loading::postspin>, Access::hooks, kFree, kSet},
    {"fade", bound<valueOf<Loading, &Loading::fade>>, kReads, kFree, kGet},
    {"fade", bound<assignMember<Loading, &Loading::fade>>, kOwn, kFree, kSet},
    {"completefunc", completefunc, kReads, kFree, kGet},
    {"completefunc", setHookOf<Loading, &Loading::completefunc>, Access::hooks, kFree, kSet},
};

constexpr Member kLoadingModule[] = {{"new", newLoading, Access::usesAppAssets, Cost::fromArguments(layoutCostOf<1>)}};

} // namespace

void declareLoadingClass(lua_State* state) {
    declareNodeClass<Loading, scene::Node>(state, "loading", kLoading);
}

const Declaration kLoadingModuleDeclaration{"loading", Declaration::Of::module, kLoadingModule};

} // namespace vosa::script::types
