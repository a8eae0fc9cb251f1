#include "base/rates.h"
#include "base/resource_account.h"
#include "host/runtime.h"
#include "lua/state.h"
#include "scene/gl/model.h"
#include "scene/gl/texture.h"
#include "scene/matrix.h"
#include "script/binding.h"
#include "script/int_array.h"
#include "script/shader_source.h"

#include <glm/gtc/type_ptr.hpp>

#include <cmath>

namespace vosa::script {
namespace {

using scene::Mat4;
using scene::Matrix;
using Vec2 = glm::vec2;

// The unit quad as a triangle strip: position x, y and then texture u, v, for each corner.
constexpr float kQuad[] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};
constexpr GLsizei kQuadStride = 4 * sizeof(float);

using rates::kLargestPicture;

// A program that a script linked, deleted when the last handle goes.
struct LinkedProgram {
    scene::ProgramHandle handle;
};

// A framebuffer and its texture, made for a script.
struct ScriptTarget {
    scene::RenderTarget target;
};

// The registry's key of the texture that the package bound last by its handle.
constexpr char kBoundByHandle = 0;

// Keeps one viewport, to set again later.
struct ViewportKeeper {
    GLint slot[4] = {};
};

// Whether the package made an object of the kind under that name, and has not deleted it.
bool isOwnName(lua_State* state, Named kind, GLuint name) {
    pushNamed(state, kind, name);
    const bool own = !lua_isnil(state, -1);
    lua_pop(state, 1);
    return own;
}

// Whether the package pays for the texture's pixels, as it does for those of its own nodes, and not the app.
bool isOwnTexture(const scene::Texture& texture) {
    const ResourceAccount* account = ResourceAccount::current();
    return account && texture.paidBy(*account);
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

GLint glInteger(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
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

GLint viewportPlace(lua_State* state, int index) {
    return lua::checked<GLint>(state, index, lua::pixels(LUA_MAXINTEGER, LUA_MININTEGER));
}

GLsizei viewportSide(lua_State* state, int index) {
    return lua::checked<GLsizei>(state, index, lua::pixels());
}

// A matrix op of the scene's, on the shader form.
template <auto operation, class... A>
void inPlace(Mat4& matrix, A... arguments) {
    Matrix wide(matrix);
    operation(wide, arguments...);
    matrix = Mat4(wide);
}

// Reads a column as the four floats that it holds, in place.
void readColumn(lua_State* state, const lua::Array& columns, lua_Integer index) {
    float* column = glm::value_ptr(columns.at<glm::vec4>(index));
    lua::push(state, lua::Array::inPlace<float>(columns.first, std::span(column, 4)));
}

int columns(lua_State* state) {
    Mat4& matrix = lua::get<Mat4>(state, 1);
    lua::push(state, lua::Array{.first = {lua::ownerOf(state, 1), &matrix[0]}, .size = 4, .read = readColumn});
    return 1;
}

Mat4 fromRows(lua_State* state) {
    lua::require(lua_gettop(state) == 4, "fromRows takes four rows");
    std::array<glm::dvec4, 4> rows;
    for (int row = 0; row < 4; ++row) {
        const auto values = lua::get<std::vector<double>>(state, row + 1);
        lua::require(values.size() == 4, "a row has four numbers");
        rows[row] = {values[0], values[1], values[2], values[3]};
    }
    return Mat4(scene::fromRows(rows));
}

Mat4 identity() {
    return Mat4(1);
}

Mat4 zero() {
    return Mat4(0);
}

Mat4 copy(const Mat4& matrix) {
    return matrix;
}

int fromRowsFunction(lua_State* state) {
    lua::push(state, fromRows(state));
    return 1;
}

void multiply(Mat4& a, const Mat4& b) {
    a = a * b;
}

Mat4 createProjection(double right, double top, double near, double far) {
    return Mat4(scene::createProjection(right, top, near, far));
}

Mat4 createOrthographicProjection(double left, double right, double bottom, double top, double near, double far) {
    return Mat4(scene::createOrthographicProjection(left, right, bottom, top, near, far));
}

Mat4 createWeirdProjection(double width, double height, double eye, double near, double far) {
    return Mat4(scene::createWeirdProjection(width, height, eye, near, far));
}

void printMatrix(const Mat4& matrix) {
    scene::printMatrix(Matrix(matrix));
}

// `set` copies a `matrix2` matrix's columns into one of the buffers that a node hands its shaders.
int setMat4(lua_State* state) {
    lua::get<Mat4>(state, 1) = Mat4(matrixColumns(state, 2));
    return 0;
}

template <class Vector, int value>
Vector filledVector() {
    return Vector(value);
}

template <class Vector>
int vectorColumns(lua_State* state) {
    Vector& vector = lua::get<Vector>(state, 1);
    lua::push(state,
              lua::Array::inPlace<float>(lua::ownerOf(state, 1), std::span(glm::value_ptr(vector), Vector::length())));
    return 1;
}

int failed(lua_State* state, const std::string& message) {
    lua_pushnil(state);
    lua::push(state, message);
    return 2;
}

// The program's name; it lasts as long as the package.
// A source is bounded, and spends about what the driver's compiler takes, before it is compiled.
using rates::kInstructionsPerShaderByte;
using rates::kLongestShader;

// Its macros are expanded as the driver's preprocessor would, by count alone, before the driver sees it: a source whose
// macros name others many times over grows past any memory in the compiler.
std::string_view shaderSource(lua_State* state, int index) {
    using rates::kMostShaderTokens;
    std::size_t length = 0;
    const char* source = luaL_checklstring(state, index, &length);
    if (length > kLongestShader)
        luaL_argerror(state, index,
                      fmt::format("a shader of {} bytes is longer than {}", length, kLongestShader).c_str());
    lua::spend(state, static_cast<std::int64_t>(length) * kInstructionsPerShaderByte);
    const auto expanded = expandedTokens({source, length}, kMostShaderTokens);
    if (!expanded)
        luaL_argerror(state, index,
                      fmt::format("a shader whose macros make more than {} tokens", kMostShaderTokens).c_str());
    lua::spend(state, std::max<std::int64_t>(*expanded * rates::kShaderBytesPerToken - std::int64_t(length), 0) *
                          kInstructionsPerShaderByte);
    return {source, length};
}

int createProgram(lua_State* state) {
    const std::string_view vertex = shaderSource(state, 1);
    const std::string_view fragment = shaderSource(state, 2);
    // What the driver keeps of a program counts in the package's memory for as long as the package keeps it.
    auto taken = std::make_shared<const lua::MemoryCharge>(
        state, rates::kHeldPerProgram + rates::kHeldPerShaderByte * (vertex.size() + fragment.size()));
    auto program = scene::createProgram(vertex.data(), fragment.data());
    if (!program)
        return failed(state, program.error());
    const GLuint name = program->name();
    lua::push(state, std::make_shared<LinkedProgram>(std::move(*program)));
    lua::charge(state, {-1}, std::move(taken));
    keepNamed(state, Named::program, name);
    return 1;
}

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
    const ResourceAccount* account = ResourceAccount::current();
    if (!texture || !account || !texture->paidBy(*account))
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

int modelMeshes(lua_State* state) {
    const auto& model = lua::get<scene::Model>(state, 1);
    lua_createtable(state, static_cast<int>(model.meshes.size()), 0);
    for (std::size_t index = 0; index < model.meshes.size(); ++index) {
        lua_createtable(state, 0, 2);
        lua_pushinteger(state, model.meshes[index].numTriangles);
        lua_setfield(state, -2, "numTriangles");
        lua_createtable(state, 1, 0);
        lua_pushinteger(state, model.meshes[index].vbo.name());
        lua_rawseti(state, -2, 1);
        lua_setfield(state, -2, "vbo");
        lua_rawseti(state, -2, static_cast<lua_Integer>(index + 1));
    }
    return 1;
}

// A bitmap made for the script, whose pixels count in its memory while it holds them: from the charge taken before it
// was made, or else from now on.
int pushBitmap(lua_State* state, host::Bitmap bitmap, std::shared_ptr<const lua::MemoryCharge> taken = nullptr) {
    const std::size_t bytes = bitmap.bytes().size();
    lua::push(state, std::make_shared<host::Bitmap>(std::move(bitmap)));
    if (taken)
        lua::charge(state, {-1}, std::move(taken));
    else
        lua::charge(state, {-1}, bytes);
    return 1;
}

// The pixels of a bitmap of that size, or 0 for a size that no bitmap has, which the host refuses as it does.
std::int64_t pixelsOf(double width, double height) {
    const std::int64_t wide = host::wholePixels(width);
    const std::int64_t high = host::wholePixels(height);
    return wide <= 0 || high <= 0 || wide * high > host::Bitmap::kMaxPixels ? 0 : wide * high;
}

// The pixels of a bitmap that the package asks for by its size, charged to its memory before any of it is made: one
// that would pass the limit is never made. Its row spends its making from the budget at an instruction a pixel, before
// this. Null for a size that no bitmap has.
std::shared_ptr<const lua::MemoryCharge> chargeBeforeMaking(lua_State* state, double width, double height,
                                                            int bitsPerPixel) {
    const std::int64_t pixels = pixelsOf(width, height);
    if (pixels == 0)
        return nullptr;
    return std::make_shared<const lua::MemoryCharge>(state,
                                                     static_cast<std::size_t>(pixels * (bitsPerPixel == 8 ? 1 : 4)));
}

} // namespace

std::int64_t viewportCost(lua_State*) {
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    return std::int64_t{viewport[2]} * viewport[3] * rates::kInstructionsPerDrawnPixel;
}

namespace {

// What making a bitmap of the size that the arguments at `width` and `width + 1` give costs: nothing where they are not
// numbers, which the function refuses.
template <int width>
std::int64_t madeCost(lua_State* state) {
    if (lua_type(state, width) != LUA_TNUMBER || lua_type(state, width + 1) != LUA_TNUMBER)
        return 0;
    return pixelsOf(lua_tonumber(state, width), lua_tonumber(state, width + 1)) * rates::kInstructionsPerPixel;
}

// Overlaying reads each pixel of the other bitmap, and makes one of the size of the first.
std::int64_t overlayCost(lua_State* state) {
    const auto* bitmap = static_cast<const host::Bitmap*>(lua::toObject(state, 1, lua::typeOf<host::Bitmap>));
    const auto* other = static_cast<const host::Bitmap*>(lua::toObject(state, 2, lua::typeOf<host::Bitmap>));
    if (!bitmap || !other)
        return 0;
    return std::int64_t{other->width()} * other->height() +
           pixelsOf(bitmap->width(), bitmap->height()) * rates::kInstructionsPerPixel;
}

// Only what a package may have of the system: the clock, the platform, repaints, and pictures from bytes or the app's
// resources.
int failedBitmap(lua_State* state, Result<host::Bitmap> bitmap) {
    if (!bitmap)
        return failed(state, "Failed to load bitmap");
    return pushBitmap(state, std::move(*bitmap));
}

// The bitmap that `make` gives, charged by its size before it is made.
template <class Make>
int madeBitmap(lua_State* state, double width, double height, int bitsPerPixel, Make make) {
    auto taken = chargeBeforeMaking(state, width, height, bitsPerPixel);
    Result<host::Bitmap> made = make();
    if (!made)
        return failedBitmap(state, std::move(made));
    return pushBitmap(state, std::move(*made), std::move(taken));
}

// A picture decoded for the package. Decoding takes time in step with its pixels, so it spends by them in place of
// its time, as the image node's pictures are: a loaded machine stops no package that an idle one runs, and a flood of
// decodes still spends the budget.
template <class Decode>
int decodedBitmap(lua_State* state, Decode decode) {
    Result<host::Bitmap> bitmap = [&] {
        ResourceAccount::SizedWork work;
        Result<host::Bitmap> decoded = decode();
        if (decoded)
            work.made(decoded->bytes().size());
        return decoded;
    }();
    return failedBitmap(state, std::move(bitmap));
}

// An empty bitmap of 32 bits a pixel, or of 8 when asked. Each argument is tested in turn, and the first that is
// wrong is told.
int newWithSize(lua_State* state) {
    if (lua_type(state, 1) != LUA_TNUMBER || lua_type(state, 2) != LUA_TNUMBER)
        return failed(state, "Parameters width and height should be numbers");
    const double width = lua_tonumber(state, 1);
    const double height = lua_tonumber(state, 2);
    const bool givesDepth = !lua_isnoneornil(state, 3);
    const bool depthIsNumber = lua_type(state, 3) == LUA_TNUMBER;
    if (width > 0 && height > 0 && givesDepth && !depthIsNumber)
        return failed(state, "Parameter bitsPerPixel should be a number");
    const int bitsPerPixel = depthIsNumber ? host::wholePixels(lua_tonumber(state, 3)) : 32;
    // A size or depth that the host refuses is refused before anything is made.
    auto taken =
        bitsPerPixel == 32 || bitsPerPixel == 8 ? chargeBeforeMaking(state, width, height, bitsPerPixel) : nullptr;
    auto made = host::Bitmap::newWithSize(width, height, bitsPerPixel);
    if (!made)
        return failed(state, made.error());
    return pushBitmap(state, std::move(*made), std::move(taken));
}

int loadBitmapFromData(lua_State* state) {
    if (lua_type(state, 1) != LUA_TSTRING)
        return failed(state, "Invalid parameter");
    std::size_t size = 0;
    const char* bytes = lua_tolstring(state, 1, &size);
    const std::string_view data(bytes, size);
    // Its pixels are charged by the size that its header claims, before it is decoded, and one past the largest is
    // refused by it, which the log says.
    auto decoded = host::Bitmap::newFromDataAtMost(data, kLargestPicture);
    if (const auto size = decoded ? std::nullopt : host::Bitmap::sizeOf(data);
        size && std::max(size->width, size->height) > kLargestPicture)
        logFor(state, host::LogLevel::error,
               {"ERROR: image bitmap larger than allowed: ", std::to_string(size->width), "x",
                std::to_string(size->height)});
    return failedBitmap(state, std::move(decoded));
}

// Into the texture that is bound, which the caller has chosen, and which must be one of its own: its pixels are
// charged to it as the texture's are.
int texImage(lua_State* state) {
    const auto& bitmap = lua::get<host::Bitmap>(state, 1);
    const auto bound = static_cast<GLuint>(glInteger(GL_TEXTURE_BINDING_2D));
    scene::Texture* texture = nullptr;
    if (bound != 0) {
        pushNamed(state, Named::texture, bound);
        texture = static_cast<scene::Texture*>(lua::toObject(state, -1, lua::typeOf<scene::Texture>));
        lua_rawgetp(state, LUA_REGISTRYINDEX, &kBoundByHandle);
        auto* byHandle = static_cast<scene::Texture*>(lua::toObject(state, -1, lua::typeOf<scene::Texture>));
        if (!texture && byHandle && byHandle->name() == bound && isOwnTexture(*byHandle))
            texture = byHandle;
    }
    luaL_argcheck(state, texture != nullptr, 1, "no texture of this package is bound");
    texture->uploadBound(bitmap);
    return 0;
}

lua_Integer timestamp() {
    return static_cast<lua_Integer>(host::timestamp().time_since_epoch().count());
}

std::string getOsName() {
    return host::isIos() ? "ios" : "android";
}

std::string getOsVersion() {
    return host::services().properties.os_version;
}

void requestRepaint() {
    host::requestRepaint();
}

int loadBitmap(lua_State* state) {
    const std::string name = luaL_checkstring(state, 1);
    return decodedBitmap(state, [&] { return host::loadBitmap(name); });
}

// Bitmaps that a package draws into for itself, and the module's formats. Saving one is writing a file, which a
// package may not do.
void openBitmap(lua_State* state, int module) {
    for (const auto& [name, format] : {std::pair{"JPG", host::ImageFormat::jpg}, {"PNG", host::ImageFormat::png}}) {
        lua_pushinteger(state, static_cast<int>(format));
        lua_setfield(state, module, name);
    }
}

// Pixels may have fractions, which are cut off; NaN or an infinity stands for no pixel, and the bitmap cannot be made.
bool areFinite(std::initializer_list<double> numbers) {
    return std::ranges::all_of(numbers, [](double number) { return std::isfinite(number); });
}

int overlay(lua_State* state) {
    const auto& bitmap = lua::get<host::Bitmap>(state, 1);
    const auto& other = lua::get<host::Bitmap>(state, 2);
    const Point topLeft{luaL_optnumber(state, 3, 0), luaL_optnumber(state, 4, 0)};
    if (!areFinite({topLeft.x, topLeft.y}))
        return failedBitmap(state, failure("no place"));
    return madeBitmap(state, bitmap.width(), bitmap.height(), bitmap.bitsPerPixel(),
                      [&] { return bitmap.overlay(other, topLeft); });
}

int scaled(lua_State* state) {
    const double width = luaL_checknumber(state, 2);
    const double height = luaL_checknumber(state, 3);
    if (!areFinite({width, height}))
        return failedBitmap(state, failure("no size"));
    const auto& bitmap = lua::get<host::Bitmap>(state, 1);
    return madeBitmap(state, width, height, bitmap.bitsPerPixel(), [&] { return bitmap.scale(width, height); });
}

int copyRegion(lua_State* state) {
    const Rect region{luaL_checknumber(state, 2), luaL_checknumber(state, 3), luaL_checknumber(state, 4),
                      luaL_checknumber(state, 5)};
    if (!areFinite({region.x, region.y, region.width, region.height}))
        return failedBitmap(state, failure("no region"));
    const auto& bitmap = lua::get<host::Bitmap>(state, 1);
    return madeBitmap(state, region.width, region.height, bitmap.bitsPerPixel(),
                      [&] { return bitmap.copyRegion(region); });
}

// Channels from 0 to 255, opaque unless an alpha is given. A level that is NaN is refused as the host refuses to fill:
// with false and the text.
int clear(lua_State* state) {
    constexpr int kAlpha = 3; // after red, green and blue, from the second argument on
    std::array<std::uint8_t, 4> levels{};
    for (int channel = 0; channel < 4; ++channel) {
        const lua_Number wanted = luaL_optnumber(state, channel + 2, channel == kAlpha ? 255 : 0);
        if (std::isnan(wanted)) {
            lua_pushboolean(state, false);
            lua::push(state, std::string("Error while clearing bitmap."));
            return 2;
        }
        levels[channel] = static_cast<std::uint8_t>(std::clamp<lua_Number>(wanted, 0, 255));
    }
    lua::get<host::Bitmap>(state, 1).clear({levels[0], levels[1], levels[2], levels[3]});
    lua_pushboolean(state, true);
    return 1;
}

// A colour packed as `getPixelData` gives it, alpha over red, green and blue, signed or not. A pixel outside the
// bitmap is left alone.
int setPixel(lua_State* state) {
    constexpr lua::Range kPacked{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::uint32_t>::max()};
    auto& bitmap = lua::get<host::Bitmap>(state, 1);
    const int x = lua::checked<int>(state, 2);
    const int y = lua::checked<int>(state, 3);
    const auto packed = static_cast<std::uint32_t>(lua::checkInteger(state, 4, kPacked));
    const auto byte = [packed](int shift) { return static_cast<std::uint8_t>((packed >> shift) & 0xFF); };
    bitmap.setPixel(x, y, {byte(16), byte(8), byte(0), byte(24)});
    return 0;
}

// Every pixel, row by row from the top left, in a new integer array.
int getPixelData(lua_State* state) {
    const auto& bitmap = lua::get<host::Bitmap>(state, 1);
    auto taken = chargeIntArray(state, std::size_t(bitmap.width()) * std::size_t(bitmap.height()));
    return pushIntArray(state, bitmap.getPixelData(), std::move(taken));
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

template <host::ImageFormat format>
int formatOf(const host::Bitmap&) {
    return static_cast<int>(format);
}

std::vector<double> modelPosition(const scene::Model& model) {
    return {model.position.x, model.position.y, model.position.z};
}

int setViewport(lua_State* state) {
    ViewportKeeper& keeper = lua::get<ViewportKeeper>(state, 1);
    const GLint x = viewportPlace(state, 2);
    const GLint y = viewportPlace(state, 3);
    const GLsizei width = viewportSide(state, 4);
    const GLsizei height = viewportSide(state, 5);
    glGetIntegerv(GL_VIEWPORT, keeper.slot);
    glViewport(x, y, width, height);
    return 0;
}

void restoreViewport(const ViewportKeeper& keeper) {
    glViewport(keeper.slot[0], keeper.slot[1], keeper.slot[2], keeper.slot[3]);
}

constexpr Member kMat4[] = {{"cols", columns, kReads, kFree, kGet}};
constexpr Member kVec2[] = {{"cols", vectorColumns<Vec2>, kReads, kFree, kGet}};
constexpr Member kVec4[] = {{"cols", vectorColumns<glm::vec4>, kReads, kFree, kGet}};

// A bitmap is the package's own; one that it makes is charged by its pixels before it is made.
// A new bitmap's making, spent by its size before it is made.
constexpr Cost kNewBitmap = Cost::fromArguments(madeCost<1>);

constexpr Member kBitmap[] = {
    {"JPG", bound<formatOf<host::ImageFormat::jpg>>, kReads, kFree, kGet},
    {"PNG", bound<formatOf<host::ImageFormat::png>>, kReads, kFree, kGet},
    {"width", bound<&host::Bitmap::width>, kReads, kFree, kGet},
    {"height", bound<&host::Bitmap::height>, kReads, kFree, kGet},
    {"overlay", overlay, kReads, Cost::fromArguments(overlayCost), kMethod},
    {"scale", scaled, kReads, Cost::fromArguments(madeCost<2>), kMethod},
    {"copyRegion", copyRegion, kReads, Cost::fromArguments(madeCost<4>), kMethod},
    {"clear", clear, kOwn, kFree, kMethod},
    {"setPixel", setPixel, kOwn, kFree, kMethod},
    {"getPixelData", getPixelData, kReads, kSized, kMethod},
    {"texImage", texImage, kReads, kSized, kMethod},
};

constexpr Member kModel[] = {
    {"position", bound<modelPosition>, kReads, kFree, kGet},
    {"meshes", modelMeshes, kReads, kFree, kGet},
};

constexpr Member kViewportHelper[] = {
    {"setViewport", setViewport, kOwn, kFree, kMethod},
    {"restoreViewport", bound<restoreViewport>, kReads, kFree, kMethod},
};

constexpr Member kMatrixModule[] = {
    {"identity", bound<identity>, kReads, kFree},
    {"copy", bound<copy>, kReads, kFree},
    {"fromRows", fromRowsFunction, kReads, kFree},
    {"mul", bound<multiply>, kReads, kFree},
    {"translate", bound<inPlace<scene::translate, double, double, double>>, kReads, kFree},
    {"scale", bound<inPlace<scene::scale, double, double, double>>, kReads, kFree},
    {"rotateX", bound<inPlace<scene::rotateX, double>>, kReads, kFree},
    {"rotateY", bound<inPlace<scene::rotateY, double>>, kReads, kFree},
    {"rotateZ", bound<inPlace<scene::rotateZ, double>>, kReads, kFree},
    {"transpose", bound<inPlace<scene::transpose>>, kReads, kFree},
    {"createProjection", bound<createProjection>, kReads, kFree},
    {"createOrthographicProjection", bound<createOrthographicProjection>, kReads, kFree},
    {"createWeirdProjection", bound<createWeirdProjection>, kReads, kFree},
    {"printMatrix", bound<printMatrix>, kReads, kFree},
};

constexpr Member kMat4Module[] = {
    {"Mat4", bound<zero>, kReads, kFree},
    {"zero", bound<zero>, kReads, kFree},
    {"set", setMat4, kReads, kFree},
    {"printMatrix", bound<printMatrix>, kReads, kFree},
};

constexpr Member kVec2Module[] = {
    {"zero", bound<filledVector<Vec2, 0>>, kReads, kFree},
    {"one", bound<filledVector<Vec2, 1>>, kReads, kFree},
};

constexpr Member kVec4Module[] = {
    {"zero", bound<filledVector<glm::vec4, 0>>, kReads, kFree},
    {"one", bound<filledVector<glm::vec4, 1>>, kReads, kFree},
};

// Only what a package may have of the system: the clock, the platform, repaints, and pictures from bytes or the app's
// resources, each decoded picture spending by its pixels.
constexpr Member kSysModule[] = {
    {"timestamp", bound<timestamp>, kReads, kFree},       {"getOsName", bound<getOsName>, kReads, kFree},
    {"getOsVersion", bound<getOsVersion>, kReads, kFree}, {"requestRepaint", bound<requestRepaint>, kReads, kFree},
    {"loadBitmap", loadBitmap, kReads, kSized},           {"loadBitmapFromData", loadBitmapFromData, kReads, kSized},
    {"createBitmap", newWithSize, kReads, kNewBitmap},    {"bitmapTexImage", texImage, kReads, kSized},
};

constexpr Member kBitmapModule[] = {
    {"newWithSize", newWithSize, kReads, kNewBitmap},
    {"newFromData", loadBitmapFromData, kReads, kSized},
};

// A shader spends by its source before it is compiled, and what GL makes is charged to memory by its size.
constexpr Member kGlibModule[] = {
    {"createProgram", createProgram, kReads, kSized},
    {"createTexture", createTexture, kReads, kSized},
    {"deleteTexture", deleteTexture, kReads, kFree},
    {"modelFromDef", modelFromDef, kReads, kSized},
};

constexpr Member kEffectHelperModule[] = {
    {"loadProgram", loadProgram, kReads, kSized},
    {"drawQuad", drawQuad, kReads, Cost::fromArguments(viewportCost)},
    {"createFramebufferAndTexture", createFramebufferAndTexture, kReads, kSized},
    {"getViewportHelper", bound<getViewportHelper>, kReads, kFree},
};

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
    {"glClear", clearBuffers, kReads, kFree},
    {"glViewport", viewport, kReads, kFree},
    {"glUniform1i", uniform1i, kReads, kFree},
    {"glUniform1f", uniform1f, kReads, kFree},
    {"glUniform2f", uniform2f, kReads, kFree},
    {"glUniform4f", uniform4f, kReads, kFree},
    {"glUniformMatrix4fv", uniformMatrix4fv, kReads, kFree},
};

using enum Declaration::Of;
constexpr Declaration kModules[] = {
    {"matrix", module, kMatrixModule}, {"mat4", module, kMat4Module},
    {"vec2", module, kVec2Module},     {"vec4", module, kVec4Module},
    {"sys", module, kSysModule},       {"bitmap", module, kBitmapModule, openBitmap},
    {"glib", module, kGlibModule},     {"effect_helper", module, kEffectHelperModule},
    {"gl", module, kGlModule, openGl},
};

} // namespace

void bindGl(lua_State* state) {
    declareClass<Mat4>(state, "Mat4", kMat4);
    declareClass<Vec2>(state, "Vec2", kVec2);
    declareClass<glm::vec4>(state, "Vec4", kVec4);
    declareClass<host::Bitmap>(state, "bitmap", kBitmap);
    declareClass<scene::Model>(state, "model", kModel);
    // Scripts see them by their names alone.
    lua::Class<LinkedProgram>(state, "program");
    lua::Class<ScriptTarget>(state, "framebuffer");
    declareClass<ViewportKeeper>(state, "viewport_helper", kViewportHelper);
    for (const Declaration& module : kModules)
        declareModule(state, module);
}

} // namespace vosa::script
