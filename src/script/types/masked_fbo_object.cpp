/*
 * Lets scripts make a framebuffer layer with a mask and read the name of the mask's texture. The
 * constructor chooses between two sources for the mask, then hands the new layer to the script
 * together with whether it has a mask. The class is declared on top of FboObject and adds a single
 * getter.
 */
#include "scene/masked_fbo_object.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace scene;

int maskTextureId(lua_State* state) {
    pushTextureName(state, lua::get<MaskedFboObject>(state, 1).mask());
    return 1;
}

int newMaskedFboObject(lua_State* state) {
    const std::string identifier = identifierArgument(state, 1, "masked_fbo_object");
    const Size size = layerSizeArgument(state, 2);
    // lua_isstring guards the comparison, since lua_tostring gives null for nil or a table and a
    // string_view must not be built from null. With "image" argument 4 is read as a node; with any
    // other value, or none, it is read as an image.
    if (lua_isstring(state, 5) && lua_tostring(state, 5) == std::string_view("image")) {
        const auto layer = make<MaskedFboObject>(identifier, size, textureOfNode(state, 4));
        pushShown(state, layer, layer->hasMask());
    } else {
        const auto layer = make<MaskedFboObject>(identifier, size, imageArgument(state, 4));
        pushShown(state, layer, layer->hasMask());
    }
    return 1;
}

constexpr Member kMaskedFboObject[] = {{"mask_texture_id", maskTextureId, kReads, kFree, kGet}};

constexpr Member kMaskedFboObjectModule[] = {{"new", newMaskedFboObject, kReads, kSized}};

} // namespace

void declareMaskedFboObjectClass(lua_State* state) {
    declareNodeClass<MaskedFboObject, FboObject>(state, "masked_fbo_object", kMaskedFboObject);
}

const Declaration kMaskedFboObjectModuleDeclaration{"masked_fbo_object", Declaration::Of::module,
                                                    kMaskedFboObjectModule};

} // namespace vosa::script::types
