/*
 * Declares a module whose `new` pushes the view of its first argument. It makes no button and
 * declares no class of its own.
 */
#include "script/types/shared.h"
#include "script/types/types.h"
#include "widgets/controls/button.h"

namespace vosa::script::types {
namespace {

using namespace widgets;

int newButtonRef(lua_State* state) {
    lua::push(state, viewOf(state, 1));
    return 1;
}

constexpr Member kButtonRefModule[] = {{"new", newButtonRef, kReads, kFree}};

} // namespace

const Declaration kButtonRefModuleDeclaration{"button_ref", Declaration::Of::module, kButtonRefModule};

} // namespace vosa::script::types
