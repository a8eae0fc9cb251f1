/*
 * Builds a dropdown from a button and a panel that the script already holds, and lets the script
 * read its heights and whether it is moving. The class has getters only, so the options are passed
 * when it is made.
 */
#include "widgets/containers/dropdown.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace widgets;

// It takes both from their parents, so both must be the package's, as its row says.
int newDropdown(lua_State* state) {
    auto button = lua::get<std::shared_ptr<scene::Focusable>>(state, 1);
    auto panel = lua::get<std::shared_ptr<scene::Node>>(state, 2);
    // Both pointers are checked before they are moved into the new dropdown.
    lua::require(button && panel, "a dropdown needs a button that can be touched and a panel");
    DropdownOptions options{.useautomove = lua_toboolean(state, 3) != 0};
    // Without argument 4 the default speed of DropdownOptions stays, while a missing openpad
    // becomes 0 below.
    if (!lua_isnoneornil(state, 4))
        options.openspeed = lua::checkDuration(state, 4);
    options.openpad = luaL_optnumber(state, 5, 0);
    lua::push(state, scene::make<Dropdown>(std::move(button), std::move(panel), options));
    return 1;
}

template <auto member>
auto dropdownValue(const Dropdown& fold) {
    return fold.*member;
}

constexpr Member kDropdown[] = {
    {"openHeight", bound<dropdownValue<&Dropdown::openHeight>>, kReads, kFree, kGet},
    {"closeHeight", bound<dropdownValue<&Dropdown::closeHeight>>, kReads, kFree, kGet},
    {"moving", bound<&Dropdown::moving>, kReads, kFree, kGet},
};

// The numbers in ownArguments are the stack positions of the button and the panel in newDropdown,
// so they must follow any change in its argument order.
constexpr Member kDropdownModule[] = {
    {"new", newDropdown, Access::places, kFree, Kind::function, Change::place, ownArguments({1, 2})}};

} // namespace

void declareDropdownClass(lua_State* state) {
    declareNodeClass<Dropdown, scene::Node>(state, "dropdown", kDropdown);
}

const Declaration kDropdownModuleDeclaration{"dropdown", Declaration::Of::module, kDropdownModule};

} // namespace vosa::script::types
