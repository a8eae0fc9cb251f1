/*
 * Builds a button from a scene node argument, with the node's identifier and size, on the texture
 * that sharedTexture finds: the one a button or image already holds, so that both use the same
 * texture object.
 */
#include "scene/image.h"
#include "script/types/shared.h"
#include "widgets/controls/button.h"

// The textures that buttons share.
namespace vosa::script {

namespace types {

using namespace widgets;

std::shared_ptr<scene::Texture> sharedTexture(lua_State* state, int index) {
    if (const auto* button = static_cast<Button*>(lua::toObject(state, index, lua::typeOf<Button>)))
        return button->texture();
    if (const auto* image = static_cast<scene::Image*>(lua::toObject(state, index, lua::typeOf<scene::Image>)))
        return image->texture();
    // Reached only when the argument is neither a button nor an image.
    return textureArgument(state, index);
}

std::shared_ptr<Button> viewOf(lua_State* state, int index) {
    const auto& node = *static_cast<scene::Node*>(lua::checkObject(state, index, lua::typeOf<scene::Node>));
    return scene::make<Button>(node.identifier, sharedTexture(state, index), Size(node.size));
}

} // namespace types

} // namespace vosa::script
