/*
 * Lets scripts make an image that is drawn through a mask, and read the name of the mask's
 * texture. Both forms of the constructor end in makeMaskedImage and differ only in how argument 2
 * becomes the mask.
 */
#include "content/images/masked_image.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using content::MaskedImage;

// The mask is a picture, or the picture of a node when the fourth argument says "image".
int newMaskedImage(lua_State* state) {
    const scene::ImageSource source = imageArgument(state, 1);
    // The lua_isstring test must stay first: lua_tostring gives null for an absent argument or a
    // table, and comparing null with a string_view is undefined. An omitted fourth argument
    // therefore takes the picture branch.
    if (lua_isstring(state, 4) && lua_tostring(state, 4) == std::string_view("image"))
        lua::push(state, content::makeMaskedImage(source, textureOfNode(state, 2)));
    else
        lua::push(state, content::makeMaskedImage(source, imageArgument(state, 2)));
    return 1;
}

int maskTextureId(lua_State* state) {
    pushTextureName(state, lua::get<MaskedImage>(state, 1).mask());
    return 1;
}

constexpr Member kMaskedImage[] = {{"mask_texture_id", maskTextureId, kReads, kFree, kGet}};

constexpr Member kMaskedImageModule[] = {{"new", newMaskedImage, kReads, kSized}};

} // namespace

void declareMaskedImageClass(lua_State* state) {
    declareNodeClass<MaskedImage, scene::Image>(state, "masked_image", kMaskedImage);
}

const Declaration kMaskedImageModuleDeclaration{"masked_image", Declaration::Of::module, kMaskedImageModule};

} // namespace vosa::script::types
