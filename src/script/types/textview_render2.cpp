/*
 * Exposes the platform variant of the shared HTML renderer through an object that carries no
 * state, so one handle from `new` works like another and the two methods differ only in their
 * shadow argument.
 */
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace scene;

// The left-aligned renderer, which screens use.
struct LeftAlignedRenderer {};

LeftAlignedRenderer newLeftAlignedRenderer() {
    return {};
}

// As methods these find the object itself at stack index 1, hence the 2 for their first own
// argument.
constexpr Member kLeftAligned[] = {
    {"renderHtml", renderHtml<Shadowed::no, Renderer::platform, 2>, kReads, kSized, kMethod},
    {"renderHtmlWithShadow", renderHtml<Shadowed::yes, Renderer::platform, 2>, kReads, kSized, kMethod},
};

constexpr Member kTextViewRender2Module[] = {{"new", bound<newLeftAlignedRenderer>, kReads, kFree}};

} // namespace

void declareTextViewRender2Class(lua_State* state) {
    declareClass<LeftAlignedRenderer>(state, "textview_render2", kLeftAligned);
}

const Declaration kTextViewRender2ModuleDeclaration{"textview_render2", Declaration::Of::module,
                                                    kTextViewRender2Module};

} // namespace vosa::script::types
