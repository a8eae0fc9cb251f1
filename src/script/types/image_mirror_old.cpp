#include "content/images/image_mirror_old.h"

#include "lua/state.h"
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

int newImageMirrorOld(lua_State* state) {
    if (const auto* bitmap = static_cast<host::Bitmap*>(lua::toObject(state, 1, lua::typeOf<host::Bitmap>))) {
        lua::push(state, content::makeImageMirrorOld(*bitmap));
        return 1;
    }
    // A name that is not found is shown in a label, laid out before the picture is looked for.
    lua::spend(state, layoutCost(state, 1));
    lua::push(state, content::makeImageMirrorOld(layoutText(state, 1)));
    return 1;
}

constexpr Member kImageMirrorOldModule[] = {{"new", newImageMirrorOld, kReads, kSized}};

} // namespace

const Declaration kImageMirrorOldModuleDeclaration{"image_mirror_old", Declaration::Of::module, kImageMirrorOldModule};

} // namespace vosa::script::types
