#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

// The unit quad as a triangle strip: position x, y and then texture u, v, for each corner.
constexpr float kQuad[] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};
constexpr GLsizei kQuadStride = 4 * sizeof(float);

// The record of a program and the locations of the names given, each under the name followed by "_handle".
int loadProgram(lua_State* state) {
    if (createProgram(state) == 2)
        return 2;
    const auto program = static_cast<GLuint>(lua_tointeger(state, -1));
    lua_newtable(state);
    lua_insert(state, -2);
    lua_setfield(state, -2, "program");
    for (const bool uniforms : {false, true}) {
        for (const std::string& name : lua::get<std::vector<std::string>>(state, uniforms ? 4 : 3)) {
            const GLint location =
                uniforms ? glGetUniformLocation(program, name.c_str()) : glGetAttribLocation(program, name.c_str());
            if (location == -1)
                return failed(state, (uniforms ? "Uniform not found: " : "Attribute not found: ") + name);
            lua_pushinteger(state, location);
            lua_setfield(state, -2, (name + "_handle").c_str());
        }
    }
    return 1;
}

// The location of an attribute in a program record, which GL has one of for each of its vertex attributes.
std::optional<GLuint> attributeOf(lua_State* state, const char* name) {
    const lua::Range kAttributes{0, glInteger(GL_MAX_VERTEX_ATTRIBS) - 1};
    lua_getfield(state, 1, name);
    std::optional<GLuint> location;
    if (lua_isnumber(state, -1))
        location = lua::checked<GLuint>(lua_tonumber(state, -1), name, kAttributes);
    else if (!lua_isnil(state, -1))
        throw lua::Error(fmt::format("{} should be the location of an attribute", name));
    lua_pop(state, 1);
    return location;
}

// The arrays stay enabled, as the effects expect.
int drawQuad(lua_State* state) {
    luaL_checktype(state, 1, LUA_TTABLE);
    const auto position = attributeOf(state, "a_position_handle");
    lua::require(position.has_value(), "a_position_handle should be the location of an attribute");
    const auto coordinates = attributeOf(state, "a_tex_coordinate_handle");
    glEnableVertexAttribArray(*position);
    glVertexAttribPointer(*position, 2, GL_FLOAT, GL_FALSE, kQuadStride, kQuad);
    if (coordinates) {
        glEnableVertexAttribArray(*coordinates);
        glVertexAttribPointer(*coordinates, 2, GL_FLOAT, GL_FALSE, kQuadStride, kQuad + 2);
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    return 0;
}

// A side that no texture of this GPU can have makes no framebuffer, as one of no pixels does.
int createFramebufferAndTexture(lua_State* state) {
    const PixelSize size{lua::checked<int>(state, 1, lua::pixels()), lua::checked<int>(state, 2, lua::pixels())};
    const auto channels = lua_toboolean(state, 3) ? scene::Channels::rgba : scene::Channels::rgb;
    const std::string identifier = luaL_optstring(state, 4, "effect_helper");
    const bool possible = std::max(size.width, size.height) <= glInteger(GL_MAX_TEXTURE_SIZE);
    auto target = possible ? scene::createFramebufferAndTexture(size, channels, identifier)
                           : Result<scene::RenderTarget>(failure("Framebuffer is not complete"));
    if (!target) {
        lua_pushboolean(state, false);
        lua::push(state, std::string("Framebuffer is not complete"));
        return 2;
    }
    const auto made = std::make_shared<ScriptTarget>(ScriptTarget{std::move(*target)});
    lua::push(state, made);
    keepNamed(state, Named::framebuffer, made->target.framebuffer.name());
    lua::push(state, made->target.texture);
    keepNamed(state, Named::texture, made->target.texture->name());
    return 2;
}

std::shared_ptr<ViewportKeeper> getViewportHelper() {
    return std::make_shared<ViewportKeeper>();
}

// The quad's four corners, over the pixels of the viewport.
std::int64_t quadCost(lua_State* state) {
    return programDrawCost(state, 4);
}

constexpr Member kEffectHelperModule[] = {
    {"loadProgram", loadProgram, kReads, kSized},
    {"drawQuad", drawQuad, kReads, Cost::fromArguments(quadCost)},
    {"createFramebufferAndTexture", createFramebufferAndTexture, kReads, kSized},
    {"getViewportHelper", bound<getViewportHelper>, kReads, kFree},
};

} // namespace

// Scripts see them by their names alone.
void declareFramebufferClass(lua_State* state) {
    lua::Class<ScriptTarget>(state, "framebuffer");
}

const Declaration kEffectHelperModuleDeclaration{"effect_helper", Declaration::Of::module, kEffectHelperModule};

} // namespace vosa::script::types
