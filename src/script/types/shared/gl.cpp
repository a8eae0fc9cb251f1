#include "base/rates.h"
#include "base/resource_account.h"
#include "lua/state.h"
#include "script/shader_source.h"
#include "script/shader_work.h"
#include "script/types/shared.h"

// The GL objects, matrices and bitmaps of a package.
namespace vosa::script {

namespace types {

using scene::Mat4;
using scene::Matrix;

using rates::kLargestPicture;

const char kBoundByHandle = 0;

bool isOwnTexture(const scene::Texture& texture) {
    const ResourceAccount* account = ResourceAccount::current();
    return account && texture.paidBy(*account);
}

GLint glInteger(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

GLint viewportPlace(lua_State* state, int index) {
    return lua::checked<GLint>(state, index, lua::pixels(LUA_MAXINTEGER, LUA_MININTEGER));
}

GLsizei viewportSide(lua_State* state, int index) {
    return lua::checked<GLsizei>(state, index, lua::pixels());
}

void printMatrix(const Mat4& matrix) {
    scene::printMatrix(Matrix(matrix));
}

int failed(lua_State* state, const std::string& message) {
    lua_pushnil(state);
    lua::push(state, message);
    return 2;
}

namespace {

// A source is bounded, and spends about what the driver's compiler takes, before it is compiled.
using rates::kInstructionsPerShaderByte;
using rates::kLongestShader;

// A shader's tokens as the driver's compiler reads them.
struct ReadShader {
    std::string_view source;
    std::vector<std::string> tokens;
};

// Its macros are expanded as the driver's preprocessor would, by count alone, before the driver sees it: a source whose
// macros name others many times over grows past any memory in the compiler.
ReadShader shaderSource(lua_State* state, int index) {
    using rates::kMostShaderTokens;
    std::size_t length = 0;
    const char* source = luaL_checklstring(state, index, &length);
    if (length > kLongestShader)
        luaL_argerror(state, index,
                      fmt::format("a shader of {} bytes is longer than {}", length, kLongestShader).c_str());
    lua::spend(state, static_cast<std::int64_t>(length) * kInstructionsPerShaderByte);
    auto expanded = expandedSource({source, length}, kMostShaderTokens);
    if (!expanded)
        luaL_argerror(state, index,
                      fmt::format("a shader whose macros make more than {} tokens", kMostShaderTokens).c_str());
    const auto tokens = static_cast<std::int64_t>(expanded->size());
    lua::spend(state, std::max<std::int64_t>(tokens * rates::kShaderBytesPerToken - std::int64_t(length), 0) *
                          kInstructionsPerShaderByte);
    return {{source, length}, std::move(*expanded)};
}

// What one run of the shader costs. A loop in a shader that defines a macro twice is not read: its bound may stand on
// either definition, and on the driver's own macros, which decide the branch.
Result<std::int64_t> workOf(const ReadShader& shader) {
    if (definesAMacroAgain(shader.source) && std::ranges::find(shader.tokens, "for") != shader.tokens.end())
        return failure("a loop whose bound may stand on a macro that it defines twice");
    return shaderWork(shader.tokens);
}

} // namespace

int createProgram(lua_State* state) {
    const ReadShader vertex = shaderSource(state, 1);
    const ReadShader fragment = shaderSource(state, 2);
    // Each draw with it is charged by what its shaders may do, which must have a bound that can be read from them.
    const auto vertexWork = workOf(vertex);
    const auto fragmentWork = vertexWork ? workOf(fragment) : vertexWork;
    if (!fragmentWork) {
        logFor(state, host::LogLevel::error,
               {"The program was not linked: its ", vertexWork ? "fragment" : "vertex", " shader has ",
                fragmentWork.error()});
        return failed(state, "Failed to link the program");
    }
    // What the driver keeps of a program counts in the package's memory for as long as the package keeps it.
    auto taken = std::make_shared<const lua::MemoryCharge>(
        state, rates::kHeldPerProgram + rates::kHeldPerShaderByte * (vertex.source.size() + fragment.source.size()));
    auto program = scene::createProgram(vertex.source.data(), fragment.source.data());
    if (!program)
        return failed(state, program.error());
    const GLuint name = program->name();
    lua::push(state, std::make_shared<LinkedProgram>(LinkedProgram{std::move(*program), *vertexWork, *fragmentWork}));
    lua::charge(state, {-1}, std::move(taken));
    keepNamed(state, Named::program, name);
    return 1;
}

int pushBitmap(lua_State* state, host::Bitmap bitmap, std::shared_ptr<const lua::MemoryCharge> taken) {
    const std::size_t bytes = bitmap.bytes().size();
    lua::push(state, std::make_shared<host::Bitmap>(std::move(bitmap)));
    if (taken)
        lua::charge(state, {-1}, std::move(taken));
    else
        lua::charge(state, {-1}, bytes);
    return 1;
}

std::int64_t pixelsOf(double width, double height) {
    const std::int64_t wide = host::wholePixels(width);
    const std::int64_t high = host::wholePixels(height);
    return wide <= 0 || high <= 0 || wide * high > host::Bitmap::kMaxPixels ? 0 : wide * high;
}

std::shared_ptr<const lua::MemoryCharge> chargeBeforeMaking(lua_State* state, double width, double height,
                                                            int bitsPerPixel) {
    const std::int64_t pixels = pixelsOf(width, height);
    if (pixels == 0)
        return nullptr;
    return std::make_shared<const lua::MemoryCharge>(state,
                                                     static_cast<std::size_t>(pixels * (bitsPerPixel == 8 ? 1 : 4)));
}

int failedBitmap(lua_State* state, Result<host::Bitmap> bitmap) {
    if (!bitmap)
        return failed(state, "Failed to load bitmap");
    return pushBitmap(state, std::move(*bitmap));
}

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

} // namespace types

std::int64_t viewportCost(lua_State*) {
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    return std::int64_t{viewport[2]} * viewport[3] * rates::kInstructionsPerDrawnPixel;
}

namespace {

// The size of the framebuffer that is bound, where it is one of the package's own.
std::optional<PixelSize> boundTargetSize(lua_State* state) {
    pushNamed(state, Named::framebuffer, static_cast<GLuint>(types::glInteger(GL_FRAMEBUFFER_BINDING)));
    const auto* made =
        static_cast<const types::ScriptTarget*>(lua::toObject(state, -1, lua::typeOf<types::ScriptTarget>));
    std::optional<PixelSize> size;
    if (made && made->target.texture)
        size = made->target.texture->size();
    lua_pop(state, 1);
    return size;
}

} // namespace

std::int64_t coverablePixels(lua_State* state) {
    std::array<GLint, 4> box{};
    glGetIntegerv(GL_VIEWPORT, box.data());
    std::int64_t left = box[0], bottom = box[1], right = left + box[2], top = bottom + box[3];
    if (glIsEnabled(GL_SCISSOR_TEST)) {
        glGetIntegerv(GL_SCISSOR_BOX, box.data());
        left = std::max<std::int64_t>(left, box[0]);
        bottom = std::max<std::int64_t>(bottom, box[1]);
        right = std::min<std::int64_t>(right, std::int64_t{box[0]} + box[2]);
        top = std::min<std::int64_t>(top, std::int64_t{box[1]} + box[3]);
    }
    if (const auto size = boundTargetSize(state)) {
        left = std::max<std::int64_t>(left, 0);
        bottom = std::max<std::int64_t>(bottom, 0);
        right = std::min<std::int64_t>(right, size->width);
        top = std::min<std::int64_t>(top, size->height);
    }
    return std::max<std::int64_t>(right - left, 0) * std::max<std::int64_t>(top - bottom, 0);
}

std::int64_t programDrawCost(lua_State* state, std::int64_t vertices) {
    std::int64_t vertexWork = 0;
    std::int64_t fragmentWork = 0;
    pushNamed(state, Named::program, static_cast<GLuint>(types::glInteger(GL_CURRENT_PROGRAM)));
    if (const auto* program =
            static_cast<const types::LinkedProgram*>(lua::toObject(state, -1, lua::typeOf<types::LinkedProgram>))) {
        vertexWork = program->vertexWork;
        fragmentWork = program->fragmentWork;
    }
    lua_pop(state, 1);
    const auto perPixel = std::max(static_cast<double>(fragmentWork) / rates::kShaderWorkPerInstruction,
                                   static_cast<double>(rates::kInstructionsPerDrawnPixel));
    const double cost = static_cast<double>(coverablePixels(state)) * perPixel +
                        static_cast<double>(vertices * vertexWork) / rates::kShaderWorkPerInstruction;
    return static_cast<std::int64_t>(std::min(cost, 1e18));
}

std::int64_t clearCost(lua_State* state) {
    const auto size = boundTargetSize(state);
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    const std::int64_t pixels =
        size ? std::int64_t{size->width} * size->height : std::int64_t{viewport[2]} * viewport[3];
    return pixels / rates::kClearedPixelsPerInstruction;
}

} // namespace vosa::script
