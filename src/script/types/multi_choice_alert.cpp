#include "widgets/dialogs/multi_choice_alert.h"

#include "base/rates.h"
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace widgets;

// A row's colour: "#" and six digits, or a packed opaque colour of blue, green and red bytes, held from black to white.
Color rowColor(lua_State* state, int index) {
    if (lua_isnoneornil(state, index))
        return rgb(0x00CC66);
    if (lua_type(state, index) == LUA_TSTRING)
        return lua::get<Color>(state, index);
    const auto packed =
        static_cast<std::uint32_t>(std::clamp<lua_Integer>(lua::checked<lua_Integer>(state, index), -16777216, -1));
    const auto level = [packed](int shift) { return double((packed >> shift) & 0xFF) / 255; };
    return {level(0), level(8), level(16)};
}

// The rows' click, called as a plain function with a row of the list: it hands the row to `hasClicked`.
int optionClicked(lua_State* state) {
    const auto& list = lua::get<MultiChoiceAlert>(state, ownUpvalue(1));
    const auto& rows = list.rows();
    const auto* node = static_cast<scene::Node*>(lua::checkObject(state, 1, lua::typeOf<scene::Node>));
    const auto row = std::ranges::find_if(rows, [node](const auto& each) { return each.node.get() == node; });
    luaL_argexpected(state, row != rows.end(), 1, "a row of the list");
    list.hasClicked(static_cast<std::size_t>(row - rows.begin()));
    return 0;
}

// Each option is a table with its `title`; the cancel row's option is added to the caller's list.
int newMultiChoiceAlert(lua_State* state) {
    lua_settop(state, 4);
    luaL_checktype(state, 1, LUA_TTABLE);
    if (!lua_istable(state, 3)) {
        lua::push(state, scene::make<scene::Focusable>("Alert"));
        return 1;
    }
    lua_getfield(state, 1, "translations");
    luaL_argexpected(state, lua_istable(state, -1), 1, "a parent context with translations");
    lua_getfield(state, -1, "cancel");
    luaL_checkstring(state, -1);
    const std::string cancel = dialogText(state, -1);
    const auto count = static_cast<lua_Integer>(lua_rawlen(state, 3));
    luaL_argcheck(state, count < rates::kMostChoiceRows, 3, "at most 255 options");
    MultiChoiceAlert::Options options{
        .message = dialogText(state, 2), .cancel = cancel, .color = rowColor(state, 4), .font = dialogFont(state, 1)};
    for (lua_Integer at = 1; at <= count; ++at) {
        lua_rawgeti(state, 3, at);
        luaL_argexpected(state, lua_istable(state, -1), 3, "a list of options with titles");
        lua_getfield(state, -1, "title");
        luaL_checkstring(state, -1);
        options.options.emplace_back(dialogText(state, -1));
        lua_pop(state, 2);
    }
    lua_createtable(state, 0, 2);
    lua::push(state, cancel);
    lua_setfield(state, -2, "title");
    lua_pushstring(state, "cancel");
    lua_setfield(state, -2, "action");
    lua_rawseti(state, 3, count + 1);

    const auto alert = scene::make<MultiChoiceAlert>(options);
    // Each row carries its `index`, from 1, its `data`, the option that it shows, and its label as `text`.
    for (std::size_t at = 0; at < alert->rows().size(); ++at) {
        const auto& row = alert->rows()[at];
        lua::push(state, row.node);
        lua::pushFields(state, -1, true);
        lua_pushinteger(state, static_cast<lua_Integer>(at) + 1);
        lua_setfield(state, -2, "index");
        lua_rawgeti(state, 3, static_cast<lua_Integer>(at) + 1);
        lua_setfield(state, -2, "data");
        lua::push(state, row.text);
        lua_setfield(state, -2, "text");
        lua_pop(state, 2);
    }
    // Its content holds `dimmer` and `alertbox`, and the box holds the message as `text` and the rows as `options`.
    keepFields(state, alert->content(), {{"dimmer", alert->dimmer()}, {"alertbox", alert->alertbox()}});
    keepFields(state, alert->alertbox(), {{"text", alert->message()}});
    lua::push(state, alert->alertbox());
    lua::pushFields(state, -1, true);
    lua_createtable(state, static_cast<int>(alert->rows().size()), 0);
    for (std::size_t at = 0; at < alert->rows().size(); ++at) {
        lua::push(state, alert->rows()[at].node);
        lua_rawseti(state, -2, static_cast<lua_Integer>(at) + 1);
    }
    lua_setfield(state, -2, "options");
    lua_pop(state, 2);
    lua::push(state, alert);
    alert->hasClicked = [anchor = stateAnchor(state), &dialog = *alert](std::size_t row) {
        callField(anchor, dialog, "hasClicked", [&](lua_State* inner, int) {
            lua::push(inner, dialog.rows()[row].node);
            return 1;
        });
    };
    return 1;
}

// A function of the dialog's, called as a plain one: a row clicked on the app's list is the app's click.
constexpr Member kOptionClicked = {"optionClicked", optionClicked, Access::runsAsApp, kFree, Kind::handedOut};

int optionClickedOf(lua_State* state) {
    lua_pushvalue(state, 1);
    pushDeclared(state, kOptionClicked, 1);
    return 1;
}

constexpr Member kMultiChoiceAlert[] = {{.name = "optionClicked",
                                         .function = optionClickedOf,
                                         .access = kReads,
                                         .cost = kFree,
                                         .kind = kGet,
                                         .handsOut = &kOptionClicked}};

constexpr Member kMultiChoiceAlertModule[] = {{"new", newMultiChoiceAlert, Access::usesAppAssets, kSized}};

} // namespace

void declareMultiChoiceAlertClass(lua_State* state) {
    declareNodeClass<MultiChoiceAlert, scene::Focusable>(state, "multi_choice_alert", kMultiChoiceAlert);
}

const Declaration kMultiChoiceAlertModuleDeclaration{"multi_choice_alert", Declaration::Of::module,
                                                     kMultiChoiceAlertModule};

} // namespace vosa::script::types
