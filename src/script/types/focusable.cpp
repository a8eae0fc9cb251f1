/*
 * Lets Lua scripts create a `Focusable`, read or set its `focused` flag and attach handlers for
 * its focus, drag, click and defocus hooks. The class builds on `Quad`.
 */
#include "scene/focusable.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace scene;

// Hook getters all share `hookOf`, while each setter names its own field, so a new hook needs both
// rows with matching names.
constexpr Member kFocusable[] = {
    {"focused", bound<valueOf<Focusable, &Focusable::focused>>, kReads, kFree, kGet},
    {"focused", bound<assignMember<Focusable, &Focusable::focused>>, kOwn, kFree, kSet},
    {"focus", hookOf, kReads, kFree, kGet},
    {"focus", setHookOf<Focusable, &Focusable::focus>, kHooks, kFree, kSet},
    {"focusdrag", hookOf, kReads, kFree, kGet},
    {"focusdrag", setHookOf<Focusable, &Focusable::focusdrag>, kHooks, kFree, kSet},
    {"click", hookOf, kReads, kFree, kGet},
    {"click", setHookOf<Focusable, &Focusable::click>, kHooks, kFree, kSet},
    {"defocus", hookOf, kReads, kFree, kGet},
    {"defocus", setHookOf<Focusable, &Focusable::defocus>, kHooks, kFree, kSet},
};

// A named array because a string literal cannot be a template argument, and `newNode` takes the
// name as one.
constexpr char kFocusableName[] = "focusable";

constexpr Member kFocusableModule[] = {{"new", newNode<Focusable, kFocusableName>, kReads, kFree}};

} // namespace

void declareFocusableClass(lua_State* state) {
    declareNodeClass<Focusable, Quad>(state, "focusable", kFocusable);
}

const Declaration kFocusableModuleDeclaration{"focusable", Declaration::Of::module, kFocusableModule};

} // namespace vosa::script::types
