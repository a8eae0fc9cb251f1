#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace scene;

// The renderer object that `new` gives, whose operations are methods; the module's own `renderHtmlWithShadow` is the
// same without it.
struct RichTextRenderer {};

RichTextRenderer newRichTextRenderer() {
    return {};
}

constexpr Member kRichText[] = {
    {"renderHtml", renderHtml<Shadowed::no, Renderer::older, 2>, kReads, kSized, kMethod},
    {"renderHtmlWithShadow", renderHtml<Shadowed::yes, Renderer::older, 2>, kReads, kSized, kMethod},
};

constexpr Member kTextViewRenderModule[] = {
    {"new", bound<newRichTextRenderer>, kReads, kFree},
    {"renderHtmlWithShadow", renderHtml<Shadowed::yes, Renderer::older, 1>, kReads, kSized},
};

} // namespace

void declareTextViewRenderClass(lua_State* state) {
    declareClass<RichTextRenderer>(state, "textview_render", kRichText);
}

const Declaration kTextViewRenderModuleDeclaration{"textview_render", Declaration::Of::module, kTextViewRenderModule};

} // namespace vosa::script::types
