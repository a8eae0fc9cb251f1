/*
 * Gives scripts read-only access to a texture: its GL name, width and height are asked of the
 * object at each read, and no row here sets one or makes a texture.
 */
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace scene;

GLuint textureName(const Texture& texture) {
    return texture.name();
}
double textureWidth(const Texture& texture) {
    return texture.size().width;
}
double textureHeight(const Texture& texture) {
    return texture.size().height;
}

constexpr Member kTexture[] = {
    {"name", bound<textureName>, kReads, kFree, kGet},
    {"width", bound<textureWidth>, kReads, kFree, kGet},
    {"height", bound<textureHeight>, kReads, kFree, kGet},
};

} // namespace

void declareTextureClass(lua_State* state) {
    declareClass<Texture>(state, "texture", kTexture);
}

} // namespace vosa::script::types
