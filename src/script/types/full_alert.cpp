#include "widgets/dialogs/full_alert.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace widgets;

// Called as a plain function, as the notice's owners call it: (text, fade).
int newText(lua_State* state) {
    auto& alert = lua::get<FullAlert>(state, ownUpvalue(1));
    if (lua_type(state, 1) == LUA_TSTRING)
        alert.newText(layoutText(state, 1), lua_toboolean(state, 2) ? FullAlert::Fade::yes : FullAlert::Fade::no);
    return 0;
}

int newFullAlert(lua_State* state) {
    luaL_checktype(state, 1, LUA_TTABLE);
    FullAlert::Options options{.message = dialogText(state, 2),
                               .option1 = optionalText(state, 3),
                               .option2 = optionalText(state, 4),
                               .font = dialogFont(state, 1)};
    const auto alert = scene::make<FullAlert>(options);
    // Its owner reaches the buttons as `alert.alertbox.option2`.
    keepFields(state, alert->alertbox(), {{"option1", alert->option1}, {"option2", alert->option2}});
    keepFields(state, alert->alert(), {{"alertbox", alert->alertbox()}});
    keepFields(state, alert, {{"alert", alert->alert()}});
    lua::push(state, alert);
    alert->optionChosen = [anchor = stateAnchor(state), &notice = *alert, options](Choice choice) {
        callField(anchor, notice, "optionChosen", [&](lua_State* inner, int) {
            lua::push(inner, choice == Choice::first ? *options.option1 : *options.option2);
            lua_pushinteger(inner, choice == Choice::first ? 1 : 2);
            return 2;
        });
    };
    return 1;
}

auto option1(const FullAlert& alert) {
    return alert.option1;
}

auto option2(const FullAlert& alert) {
    return alert.option2;
}

// A function of the dialog's, called as a plain one: the text changes only on the package's own alert, laid out as a
// label's is and paid for before.
constexpr Member kNewText = {"newText", newText, kOwn, Cost::fromArguments(layoutCostOf<1>), Kind::handedOut};

int newTextOf(lua_State* state) {
    lua_pushvalue(state, 1);
    pushDeclared(state, kNewText, 1);
    return 1;
}

constexpr Member kFullAlert[] = {
    {"option1", bound<option1>, kReads, kFree, kGet},
    {"option2", bound<option2>, kReads, kFree, kGet},
    {.name = "newText", .function = newTextOf, .access = kReads, .cost = kFree, .kind = kGet, .handsOut = &kNewText},
};

constexpr Member kFullAlertModule[] = {{"new", newFullAlert, Access::usesAppAssets, kSized}};

} // namespace

void declareFullAlertClass(lua_State* state) {
    declareNodeClass<FullAlert, scene::Focusable>(state, "full_alert", kFullAlert);
}

const Declaration kFullAlertModuleDeclaration{"full_alert", Declaration::Of::module, kFullAlertModule};

} // namespace vosa::script::types
