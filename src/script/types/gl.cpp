#include "lua/state.h"
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using scene::Mat4;

// Whether the package made an object of the kind under that name, and has not deleted it.
bool isOwnName(lua_State* state, Named kind, GLuint name) {
    pushNamed(state, kind, name);
    const bool own = !lua_isnil(state, -1);
    lua_pop(state, 1);
    return own;
}

// A GL name that the package made, of the kind, a handle of a texture of its own where a texture is asked for, or 0,
// which binds none. The app's own objects have names too, which a package could guess, and GL would bind them: only
// its own are taken.
GLuint ownName(lua_State* state, int index, Named kind, const char* complaint) {
    if (kind == Named::texture) {
        if (const auto* texture =
                static_cast<scene::Texture*>(lua::toObject(state, index, lua::typeOf<scene::Texture>))) {
            luaL_argcheck(state, isOwnTexture(*texture), index, complaint);
            return texture->name();
        }
    }
    const GLuint name = lua_isnoneornil(state, index) ? 0 : lua::checked<GLuint>(state, index);
    // A texture that a node showed by its name is taken as its handle would be.
    const auto shown = [&] {
        const auto texture = kind == Named::texture ? shownTexture(state, name) : nullptr;
        return texture && isOwnTexture(*texture);
    };
    luaL_argcheck(state, name == 0 || isOwnName(state, kind, name) || shown(), index, complaint);
    return name;
}

// An argument that stands for one of the values that GL takes there, so that no call leaves an error behind for the
// next check of the app's to report.
GLenum oneOf(lua_State* state, int index, std::initializer_list<GLenum> known) {
    const auto value = lua::checked<GLenum>(state, index);
    luaL_argcheck(state, std::ranges::find(known, value) != known.end(), index, "not one of the values of gl for it");
    return value;
}

GLenum blendFactor(lua_State* state, int index, std::initializer_list<GLenum> also = {}) {
    const auto value = lua::checked<GLenum>(state, index);
    const bool known = std::ranges::find(kBlendFactors, value) != std::end(kBlendFactors) ||
                       std::ranges::find(also, value) != also.end();
    luaL_argcheck(state, known, index, "not one of the blend factors of gl");
    return value;
}

// The types of uniform that each of the calls sets.
constexpr std::initializer_list<GLenum> kWholeUniforms = {GL_INT, GL_BOOL, GL_SAMPLER_2D, GL_SAMPLER_CUBE};
constexpr std::initializer_list<GLenum> kNumberUniforms = {GL_FLOAT, GL_BOOL};
constexpr std::initializer_list<GLenum> kPairUniforms = {GL_FLOAT_VEC2, GL_BOOL_VEC2};
constexpr std::initializer_list<GLenum> kFourUniforms = {GL_FLOAT_VEC4, GL_BOOL_VEC4};
constexpr std::initializer_list<GLenum> kMatrixUniforms = {GL_FLOAT_MAT4};

// The type of the program's uniform at the location, or none where it has none.
std::optional<GLenum> uniformAt(GLuint program, GLint location) {
    GLint count = 0;
    GLint longest = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    std::string name(static_cast<std::size_t>(std::max(longest, 1)), '\0');
    for (GLint uniform = 0; uniform < count; ++uniform) {
        GLsizei length = 0;
        GLint elements = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(uniform), longest, &length, &elements, &type, name.data());
        std::string base(name.data(), static_cast<std::size_t>(length));
        if (base.ends_with("[0]"))
            base.resize(base.size() - 3);
        for (GLint element = 0; element < elements; ++element) {
            const std::string named = elements > 1 ? fmt::format("{}[{}]", base, element) : base;
            if (glGetUniformLocation(program, named.c_str()) == location)
                return type;
        }
    }
    return std::nullopt;
}

// A location of a uniform of the program in use, of which -1 stands for none and is passed over. GL takes no other
// number there, nor any while no program is in use, nor one of a uniform of another type than the call sets. The
// program is one of the package's own: it may not set the app's uniforms.
GLint uniformLocation(lua_State* state, int index, std::initializer_list<GLenum> types) {
    const auto location = lua::checked<GLint>(state, index, {-1, LUA_MAXINTEGER});
    const auto program = static_cast<GLuint>(glInteger(GL_CURRENT_PROGRAM));
    luaL_argcheck(state, program != 0, index, "no program is in use");
    luaL_argcheck(state, isOwnName(state, Named::program, program), index,
                  "the program in use is not one of this package's");
    if (location == -1)
        return location;
    const auto type = uniformAt(program, location);
    luaL_argcheck(state, type.has_value(), index, "not the location of a uniform of the program in use");
    luaL_argcheck(state, std::ranges::find(types, *type) != types.end(), index,
                  "the location of a uniform of another type");
    return location;
}

GLenum capability(lua_State* state, int index) {
    return oneOf(state, index,
                 {GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST, GL_DITHER, GL_POLYGON_OFFSET_FILL, GL_SAMPLE_ALPHA_TO_COVERAGE,
                  GL_SAMPLE_COVERAGE, GL_SCISSOR_TEST, GL_STENCIL_TEST});
}

// The few calls of GL that an effect's owner makes round its drawing, and their constants.
void openGl(lua_State* state, int module) {
    for (const auto& [name, value] : {std::pair{"GL_TEXTURE_2D", GL_TEXTURE_2D},
                                      {"GL_TEXTURE0", GL_TEXTURE0},
                                      {"GL_TEXTURE1", GL_TEXTURE1},
                                      {"GL_BLEND", GL_BLEND},
                                      {"GL_CULL_FACE", GL_CULL_FACE},
                                      {"GL_DEPTH_TEST", GL_DEPTH_TEST},
                                      {"GL_ONE", GL_ONE},
                                      {"GL_ZERO", GL_ZERO},
                                      {"GL_SRC_ALPHA", GL_SRC_ALPHA},
                                      {"GL_ONE_MINUS_SRC_ALPHA", GL_ONE_MINUS_SRC_ALPHA},
                                      {"GL_COLOR_BUFFER_BIT", GL_COLOR_BUFFER_BIT},
                                      {"GL_FRAMEBUFFER", GL_FRAMEBUFFER},
                                      {"GL_FRONT", GL_FRONT},
                                      {"GL_BACK", GL_BACK}}) {
        lua_pushinteger(state, static_cast<lua_Integer>(value));
        lua_setfield(state, module, name);
    }
}

// A name is 0 or that of an object of its kind that the package made; the programs it made are all linked.
int useProgram(lua_State* state) {
    glUseProgram(ownName(state, 1, Named::program, "not the name of a linked program of this package"));
    return 0;
}

int bindTexture(lua_State* state) {
    const GLenum target = oneOf(state, 1, {GL_TEXTURE_2D, GL_TEXTURE_CUBE_MAP});
    glBindTexture(target, ownName(state, 2, Named::texture, "not the name of a texture of this package"));
    // A texture bound by its handle, which has no name of the package's, is found again by it.
    if (target != GL_TEXTURE_2D)
        lua_pushnil(state);
    else if (lua::toObject(state, 2, lua::typeOf<scene::Texture>))
        lua_pushvalue(state, 2);
    else if (lua_type(state, 2) == LUA_TNUMBER)
        lua::push(state, shownTexture(state, static_cast<GLuint>(lua_tointeger(state, 2))));
    else
        lua_pushnil(state);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &kBoundByHandle);
    return 0;
}

int bindFramebuffer(lua_State* state) {
    const GLenum target = oneOf(state, 1, {GL_FRAMEBUFFER});
    glBindFramebuffer(target, ownName(state, 2, Named::framebuffer, "not the name of a framebuffer of this package"));
    return 0;
}

int activeTexture(lua_State* state) {
    const lua::Range units{GL_TEXTURE0, GL_TEXTURE0 + glInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS) - 1};
    glActiveTexture(lua::checked<GLenum>(state, 1, units));
    return 0;
}

int enable(lua_State* state) {
    glEnable(capability(state, 1));
    return 0;
}

int disable(lua_State* state) {
    glDisable(capability(state, 1));
    return 0;
}

int cullFace(lua_State* state) {
    glCullFace(oneOf(state, 1, {GL_FRONT, GL_BACK, GL_FRONT_AND_BACK}));
    return 0;
}

int blendFunc(lua_State* state) {
    glBlendFunc(blendFactor(state, 1, {GL_SRC_ALPHA_SATURATE}), blendFactor(state, 2));
    return 0;
}

void clearColor(float r, float g, float b, float a) {
    glClearColor(r, g, b, a);
}

int clearBuffers(lua_State* state) {
    constexpr GLbitfield kBuffers = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    const auto mask = lua::checked<GLbitfield>(state, 1);
    luaL_argcheck(state, (mask & ~kBuffers) == 0, 1, "not a set of the buffer bits of gl");
    glClear(mask);
    return 0;
}

int viewport(lua_State* state) {
    glViewport(viewportPlace(state, 1), viewportPlace(state, 2), viewportSide(state, 3), viewportSide(state, 4));
    return 0;
}

int uniform1i(lua_State* state) {
    const GLint location = uniformLocation(state, 1, kWholeUniforms);
    const GLint value = lua::checked<GLint>(state, 2);
    const auto type = location == -1 ? std::nullopt : uniformAt(glInteger(GL_CURRENT_PROGRAM), location);
    // A sampler takes the number of a texture unit.
    if (type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE)
        luaL_argcheck(state, value >= 0 && value < glInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS), 2,
                      "not a texture unit");
    glUniform1i(location, value);
    return 0;
}

int uniform1f(lua_State* state) {
    glUniform1f(uniformLocation(state, 1, kNumberUniforms), lua::get<float>(state, 2));
    return 0;
}

int uniform2f(lua_State* state) {
    glUniform2f(uniformLocation(state, 1, kPairUniforms), lua::get<float>(state, 2), lua::get<float>(state, 3));
    return 0;
}

int uniform4f(lua_State* state) {
    glUniform4f(uniformLocation(state, 1, kFourUniforms), lua::get<float>(state, 2), lua::get<float>(state, 3),
                lua::get<float>(state, 4), lua::get<float>(state, 5));
    return 0;
}

// It is given one matrix, and GL must read no more than that.
int uniformMatrix4fv(lua_State* state) {
    const auto count = lua::checked<GLsizei>(state, 2, {0, 1});
    const GLint location = uniformLocation(state, 1, kMatrixUniforms);
    const bool transpose = lua::get<bool>(state, 3);
    glUniformMatrix4fv(location, count, transpose ? GL_TRUE : GL_FALSE, glm::value_ptr(lua::get<Mat4>(state, 4)));
    return 0;
}

// Each takes only the names of the package's own objects, or 0, and the values that GL allows.
constexpr Member kGlModule[] = {
    {"glUseProgram", useProgram, kReads, kFree},
    {"glBindTexture", bindTexture, kReads, kFree},
    {"glBindFramebuffer", bindFramebuffer, kReads, kFree},
    {"glActiveTexture", activeTexture, kReads, kFree},
    {"glEnable", enable, kReads, kFree},
    {"glDisable", disable, kReads, kFree},
    {"glCullFace", cullFace, kReads, kFree},
    {"glBlendFunc", blendFunc, kReads, kFree},
    {"glClearColor", bound<clearColor>, kReads, kFree},
    {"glClear", clearBuffers, kReads, Cost::fromArguments(clearCost)},
    {"glViewport", viewport, kReads, kFree},
    {"glUniform1i", uniform1i, kReads, kFree},
    {"glUniform1f", uniform1f, kReads, kFree},
    {"glUniform2f", uniform2f, kReads, kFree},
    {"glUniform4f", uniform4f, kReads, kFree},
    {"glUniformMatrix4fv", uniformMatrix4fv, kReads, kFree},
};

} // namespace

const Declaration kGlModuleDeclaration{"gl", Declaration::Of::module, kGlModule, openGl};

} // namespace vosa::script::types
