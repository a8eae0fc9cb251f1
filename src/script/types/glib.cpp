#include "scene/gl/model.h"
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

// A texture of the bitmap, repeated beyond its edges, left bound; its name goes to the package.
int createTexture(lua_State* state) {
    const auto& bitmap = lua::get<host::Bitmap>(state, 1);
    const auto texture = scene::createTexture(bitmap, luaL_optstring(state, 2, "glib"), scene::Texture::Wrap::repeat);
    lua::push(state, texture);
    keepNamed(state, Named::texture, texture->name());
    return 1;
}

// Lets go of the framebuffer that draws into the texture, if the package made one: it cannot draw into another.
void forgetFramebufferOf(lua_State* state, const scene::Texture& texture) {
    pushNames(state, Named::framebuffer);
    for (lua_pushnil(state); lua_next(state, -2); lua_pop(state, 1)) {
        const auto& made = lua::get<ScriptTarget>(state, -1);
        if (made.target.texture.get() == &texture) {
            forgetNamed(state, Named::framebuffer, made.target.framebuffer.name());
            lua_pop(state, 2);
            break;
        }
    }
    lua_pop(state, 1);
}

// A texture goes with its last holder, and a node may share it still; so this takes its picture now, and its name, by
// which the package made it, is no longer the package's: GL may give it to another texture of the app's. A name that
// no texture of the package has is passed over, as GL does, so that an `unload` may run twice; the app's own textures
// are out of its reach, also by their handles: only one whose pixels the package pays for is emptied.
int deleteTexture(lua_State* state) {
    scene::Texture* texture = nullptr;
    if (lua_type(state, 1) != LUA_TNUMBER) {
        texture = &lua::get<scene::Texture>(state, 1);
    } else {
        const auto name = lua::checked<GLuint>(state, 1);
        pushNamed(state, Named::texture, name);
        texture = static_cast<scene::Texture*>(lua::toObject(state, -1, lua::typeOf<scene::Texture>));
        if (!texture) {
            lua::push(state, shownTexture(state, name));
            texture = static_cast<scene::Texture*>(lua::toObject(state, -1, lua::typeOf<scene::Texture>));
        }
    }
    if (!texture || !isOwnTexture(*texture))
        return 0;
    texture->empty();
    // The handle kept under the name stays on the stack while the framebuffer is let go of.
    pushNamed(state, Named::texture, texture->name());
    if (lua::toObject(state, -1, lua::typeOf<scene::Texture>) == texture) {
        forgetNamed(state, Named::texture, texture->name());
        forgetFramebufferOf(state, *texture);
    }
    return 0;
}

// The model as it was uploaded: each mesh's `numTriangles`, and its buffer's name as the one element of `vbo`.
int modelFromDef(lua_State* state) {
    const auto model = std::make_shared<scene::Model>(modelDefinition(state, 1).build());
    lua::push(state, model);
    return 1;
}

// A shader spends by its source before it is compiled, and what GL makes is charged to memory by its size.
constexpr Member kGlibModule[] = {
    {"createProgram", createProgram, kReads, kSized},
    {"createTexture", createTexture, kReads, kSized},
    {"deleteTexture", deleteTexture, kReads, kFree},
    {"modelFromDef", modelFromDef, kReads, kSized},
};

} // namespace

// Scripts see them by their names alone.
void declareProgramClass(lua_State* state) {
    lua::Class<LinkedProgram>(state, "program");
}

const Declaration kGlibModuleDeclaration{"glib", Declaration::Of::module, kGlibModule};

} // namespace vosa::script::types
