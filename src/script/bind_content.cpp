#include "content/effects/bloom.h"
#include "content/effects/gaussian_blur.h"
#include "content/effects/motion_blur.h"
#include "content/effects/pagecurl.h"
#include "content/effects/particles.h"
#include "content/images/image_cropped.h"
#include "content/images/image_mirror_old.h"
#include "content/images/masked_image.h"
#include "content/models/mesh.h"
#include "content/models/model_drawing.h"
#include "content/video/video.h"
#include "lua/state.h"
#include "script/binding.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace vosa::script {
namespace {

using namespace content;
using scene::Channels;
using scene::Mat4;

// A package's stream stays within what a frame can draw. The engine also holds no more than its own ceiling.
using rates::kHighestEmissionFrequency;
using rates::kLongestParticleLifespan;
using rates::kMostParticlesAtStart;
using rates::kWidestEffectTarget;
constexpr int kUnmade = std::numeric_limits<int>::max();

GLenum targetFactor(double wanted) {
    const auto found = std::ranges::find_if(kBlendFactors, [wanted](GLenum factor) { return wanted == factor; });
    if (found == std::end(kBlendFactors))
        throw lua::Error("blendFuncTargetMode should be one of the blend factors of gl");
    return *found;
}

// How many are born a second, which becomes how many are made in a frame. Fewer than none make none.
double frequency(double wanted) {
    lua::require(!std::isnan(wanted) && wanted <= kHighestEmissionFrequency,
                 "frequency should be a number of particles a second, up to 10000");
    return std::max(wanted, 0.0);
}

constexpr std::pair<const char*, Duration Emitter::*> kEmitterTimes[] = {{"lifespan", &Emitter::lifespan},
                                                                         {"fadeoutTime", &Emitter::fadeoutTime}};

Duration emitterTime(double time, const char* name) {
    return lua::checkDuration(time, name, {.longest = kLongestParticleLifespan});
}

// The module's `circle` or `line`, or a function of the script's that gives a point, as {x, y} or as two numbers. A
// failure places the particle at the centre, and is logged.
Callback<Point(Point, double, double)> shapeOf(lua_State* state, int index) {
    if (lua_isnoneornil(state, index))
        return &circle;
    if (lua_type(state, index) == LUA_TSTRING)
        return lua_tostring(state, index) == std::string_view("line") ? &line : &circle;
    luaL_checktype(state, index, LUA_TFUNCTION);
    return [function = lua::Value(state, index)](Point centre, double radius, double angle) {
        Point point = centre;
        if (!function.state())
            return point;
        const auto called = lua::protect(function.state(), [&](lua_State* inner) {
            function.push(inner);
            for (const double value : {centre.x, centre.y, radius, angle})
                lua::push(inner, value);
            lua_call(inner, 4, 2);
            if (lua_istable(inner, -2)) {
                lua_rawgeti(inner, -2, 1);
                lua_rawgeti(inner, -3, 2);
            }
            point = {luaL_checknumber(inner, -2), luaL_checknumber(inner, -1)};
        });
        if (!called)
            detail::logFailure(function.state(), "shape", called.error());
        return point;
    };
}

// The module's own `circle` or `line`, as the script reaches it.
void pushModuleShape(lua_State* state, const char* name) {
    luaL_getsubtable(state, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    if (lua_getfield(state, -1, "particles") == LUA_TTABLE)
        lua_getfield(state, -1, name);
    else
        lua_pushnil(state);
    lua_replace(state, -3);
    lua_pop(state, 1);
}

// An emitter's shape reads as what the script gave it, or else as the module's function that it uses.
int readShape(lua_State* state) {
    detail::readHook(state, "shape");
    if (lua_isnil(state, -1)) {
        lua_pop(state, 1);
        pushModuleShape(state, "circle");
    }
    return 1;
}

// Keeps the shape that a script gave in an engine's properties as its emitter's, for it to read back: a name as the
// module's function of that name.
void keepGivenShape(lua_State* state, int properties, int engine) {
    if (!lua_istable(state, properties))
        return;
    lua_getfield(state, engine, "emitter");
    lua::pushFields(state, -1, true);
    const int type = lua_getfield(state, properties, "shape");
    if (type == LUA_TSTRING) {
        const bool isLine = lua_tostring(state, -1) == std::string_view("line");
        lua_pop(state, 1);
        pushModuleShape(state, isLine ? "line" : "circle");
    }
    lua_setfield(state, -2, "shape");
    lua_pop(state, 2);
}

// The numbers of an emitter that a script sets as they are.
constexpr std::pair<const char*, double Emitter::*> kEmitterNumbers[] = {
    {"x", &Emitter::x},       {"y", &Emitter::y},         {"radius", &Emitter::radius},
    {"size", &Emitter::size}, {"speed", &Emitter::speed}, {"speedVariation", &Emitter::speedVariation}};

// What an effect's constructor gives: the object, or nil and the message.
template <class T>
int pushMade(lua_State* state, Result<T> made) {
    if (!made) {
        lua_pushnil(state);
        lua::push(state, made.error());
        return 2;
    }
    lua::push(state, std::make_shared<T>(std::move(*made)));
    return 1;
}

int side(lua_State* state, int index) {
    if (luaL_checknumber(state, index) > kWidestEffectTarget)
        return kUnmade;
    return lua::checked<int>(state, index, lua::pixels(kWidestEffectTarget));
}

PixelSize pixelSize(lua_State* state, int index) {
    return {side(state, index), side(state, index + 1)};
}

// A margin of a blur, none when it is not given.
int margin(lua_State* state, int index) {
    return lua_isnoneornil(state, index) ? 0 : side(state, index);
}

Channels channels(lua_State* state, int index) {
    return lua_toboolean(state, index) ? Channels::rgba : Channels::rgb;
}

scene::Matrix wide(const Mat4& matrix) {
    return scene::Matrix(matrix);
}

// How often a blur goes over its picture, once when it is not told (`rates::kMostBlurPasses` at most).
int passes(std::optional<double> count) {
    return count ? lua::checked<int>(*count, "the number of passes", {0, rates::kMostBlurPasses}) : 1;
}

// Whether a call that gives no passes makes one, or none.
enum class WithoutPasses : std::uint8_t { one, none };

// The passes that a call asks for at the stack index, as `passes` reads them, or none where it refuses them or where
// the call gives none and must.
std::int64_t askedPasses(lua_State* state, int index, WithoutPasses without) {
    if (lua_isnoneornil(state, index))
        return without == WithoutPasses::one ? 1 : 0;
    if (lua_type(state, index) != LUA_TNUMBER)
        return 0;
    const double count = lua_tonumber(state, index);
    return count >= 0 && count <= rates::kMostBlurPasses ? static_cast<std::int64_t>(count) : 0;
}

// What drawing over the whole of an effect's target this many times costs, or nothing for a call on no such effect.
template <class Effect>
std::int64_t drawnCost(lua_State* state, std::int64_t times) {
    const auto* effect = static_cast<const Effect*>(lua::toObject(state, 1, lua::typeOf<Effect>));
    if (!effect)
        return 0;
    const PixelSize size = effect->size();
    return times * size.width * size.height * rates::kInstructionsPerDrawnPixel;
}

// Copying a picture into an effect draws over its target once.
template <class Effect>
std::int64_t copiedCost(lua_State* state) {
    return drawnCost<Effect>(state, 1);
}

// Each round of a gaussian blur draws its target twice, once along each axis.
std::int64_t gaussianBlurCost(lua_State* state) {
    return drawnCost<GaussianBlur>(state, 2 * askedPasses(state, 2, WithoutPasses::one));
}

// A bloom draws the bright parts, copies them into its blur and blurs them.
std::int64_t bloomCost(lua_State* state) {
    return drawnCost<Bloom>(state, 2 + 2 * askedPasses(state, 3, WithoutPasses::one));
}

std::int64_t motionBlurCost(lua_State* state) {
    return drawnCost<MotionBlur>(state, askedPasses(state, 4, WithoutPasses::none));
}

double degrees(double angle) {
    return std::numbers::pi * angle / 180;
}

// A grid's vertices or indices, counted from 0 as the GPU reads them, and changed in place.
template <auto member>
int planeArray(lua_State* state) {
    Plane& plane = lua::get<Plane>(state, 1);
    lua::push(state, lua::Array::inPlace(lua::ownerOf(state, 1), std::span(plane.*member)));
    return 1;
}

// The live particles of an engine, oldest first from 1, each read as a record of its fields at the time.
struct ParticleList {
    std::shared_ptr<Particles> engine;
};

int particleAt(lua_State* state) {
    const auto& particles = lua::get<ParticleList>(state, 1).engine->particles();
    int whole = 0;
    const lua_Integer position = lua_tointegerx(state, 2, &whole);
    if (!whole || position < 1 || position > static_cast<lua_Integer>(particles.size()))
        return lua_pushnil(state), 1;
    const Particles::Particle& particle = particles[static_cast<std::size_t>(position) - 1];
    const auto milliseconds = [](Duration time) { return static_cast<double>(time.count()); };
    lua_createtable(state, 0, 9);
    for (const auto& [name, value] : {std::pair{"x", particle.position.x},
                                      {"y", particle.position.y},
                                      {"velocityX", particle.velocity.x},
                                      {"velocityY", particle.velocity.y},
                                      {"birthTimestamp", milliseconds(particle.birthTimestamp.time_since_epoch())},
                                      {"lifespan", milliseconds(particle.lifespan)},
                                      {"fadeoutTime", milliseconds(particle.fadeoutTime)},
                                      {"size", particle.size},
                                      {"alpha", particle.alpha}}) {
        lua::pushNumber(state, value);
        lua_setfield(state, -2, name);
    }
    return 1;
}

// The vertices of a plane of so many rows and columns, or 0 for a grid that the plane refuses.
std::int64_t verticesOf(double rows, double cols) {
    if (!(rows >= 1 && cols >= 1 && (rows + 1) * (cols + 1) <= Plane::kMostVertices))
        return 0;
    return static_cast<std::int64_t>((rows + 1) * (cols + 1));
}

// Making a plane costs an instruction a vertex, spent by its row before it is made: of the grid that the third and
// fourth arguments give, or of the plane that it copies.
std::int64_t planeCost(lua_State* state) {
    if (lua_type(state, 3) != LUA_TNUMBER || lua_type(state, 4) != LUA_TNUMBER)
        return 0;
    return verticesOf(lua_tonumber(state, 3), lua_tonumber(state, 4));
}

std::int64_t copiedPlaneCost(lua_State* state) {
    const auto* plane = static_cast<const Plane*>(lua::toObject(state, 1, lua::typeOf<Plane>));
    return plane ? static_cast<std::int64_t>(plane->coordinates.size()) : 0;
}

// A plane's vertices and indices count in the package's memory while it holds the plane, charged by its rows and
// columns before it is made.
std::shared_ptr<const lua::MemoryCharge> chargePlane(lua_State* state, double rows, double cols) {
    if (verticesOf(rows, cols) == 0)
        return nullptr; // which the plane refuses
    const auto vertices = static_cast<std::size_t>(verticesOf(rows, cols));
    const auto indexes = static_cast<std::size_t>(rows * cols * 6);
    return std::make_shared<const lua::MemoryCharge>(state,
                                                     vertices * sizeof(PlaneData) + indexes * sizeof(std::uint16_t));
}

std::shared_ptr<const lua::MemoryCharge> chargePlane(lua_State* state, const Plane& plane) {
    return std::make_shared<const lua::MemoryCharge>(state, plane.coordinates.size() * sizeof(PlaneData) +
                                                                plane.indexes.size() * sizeof(std::uint16_t));
}

template <class T>
int pushCharged(lua_State* state, Result<T> made, std::shared_ptr<const lua::MemoryCharge> taken) {
    const int pushed = pushMade(state, std::move(made));
    if (pushed == 1 && taken)
        lua::charge(state, {-1}, std::move(taken));
    return pushed;
}

int newPlane(lua_State* state) {
    const Size size{luaL_checknumber(state, 1), luaL_checknumber(state, 2)};
    const int rows = lua::get<int>(state, 3);
    const int cols = lua::get<int>(state, 4);
    auto taken = chargePlane(state, rows, cols);
    return pushCharged(state, Plane::create(size, rows, cols), std::move(taken));
}

int copyPlane(lua_State* state) {
    const Plane& plane = lua::get<Plane>(state, 1);
    auto taken = chargePlane(state, plane);
    return pushCharged(state, Result<Plane>(plane), std::move(taken));
}

int newPageCurl(lua_State* state) {
    const Size size{luaL_checknumber(state, 1), luaL_checknumber(state, 2)};
    const int rows = lua::get<int>(state, 3);
    const int cols = lua::get<int>(state, 4);
    auto taken = chargePlane(state, rows, cols);
    auto plane = Plane::create(size, rows, cols);
    if (!plane)
        return pushMade(state, Result<PageCurl>(failure(plane)));
    return pushCharged(
        state, Result<PageCurl>(PageCurl(std::move(*plane), luaL_checknumber(state, 5), textureArgument(state, 6))),
        std::move(taken));
}

void copyBlurContent(const GaussianBlur& blur, const scene::Texture& picture) {
    blur.copyContent(picture);
}

void applyGaussianBlur(const GaussianBlur& blur, std::optional<double> count) {
    blur.applyBlur(passes(count));
}

template <class Blur>
double pictureWidth(const Blur& blur) {
    return blur.picture().width;
}

template <class Blur>
double pictureHeight(const Blur& blur) {
    return blur.picture().height;
}

void applyBloom(const Bloom& bloom, const scene::Texture& picture, std::optional<double> count) {
    bloom.applyBloom(picture, passes(count));
}

double bloomThreshold(const Bloom& bloom) {
    return bloom.threshold();
}

int setBloomThreshold(lua_State* state) {
    if (const auto set = lua::get<Bloom>(state, 1).setThreshold(luaL_checknumber(state, 2)); !set)
        return luaL_error(state, "%s", set.error().c_str());
    return 0;
}

void applyMotionBlur(MotionBlur& blur, double x, double y, double count) {
    blur.applyBlur({x, y}, passes(count));
}

std::size_t vertexCount(const Plane& plane) {
    return plane.coordinates.size();
}

std::size_t indexCount(const Plane& plane) {
    return plane.indexes.size();
}

int curlPlane(lua_State* state) {
    lua::push(state, std::shared_ptr<Plane>(lua::ownerOf(state, 1), &lua::get<PageCurl>(state, 1).plane()));
    return 1;
}

int curlTexture(lua_State* state) {
    pushTextureName(state, lua::get<PageCurl>(state, 1).texture());
    return 1;
}

void drawCurl(const PageCurl& page, const Mat4& modelView, bool curl, std::optional<Point> pivot,
              std::optional<Point> normal) {
    page.draw(wide(modelView),
              curl ? std::optional<Curl>(Curl{pivot.value_or(Point{}), normal.value_or(Point{})}) : std::nullopt);
}

double emitterFrequency(const Emitter& source) {
    return source.frequency;
}

void setEmitterFrequency(Emitter& source, double wanted) {
    source.frequency = frequency(wanted);
}

template <Duration Emitter::*member>
double emitterDuration(const Emitter& source) {
    return static_cast<double>((source.*member).count());
}

template <Duration Emitter::*member>
int setEmitterDuration(lua_State* state) {
    lua::get<Emitter>(state, 1).*member = emitterTime(luaL_checknumber(state, 2), runningMember(state).name);
    return 0;
}

int setShape(lua_State* state) {
    lua::get<Emitter>(state, 1).shape = shapeOf(state, 2);
    detail::keepHook(state, "shape");
    return 0;
}

void drawParticles(Particles& particles, const Mat4& modelView) {
    particles.draw(wide(modelView));
}

// One handle, so that the shape that the script gave it reads back from every read of it.
int emitterOf(lua_State* state) {
    auto& engine = lua::get<Particles>(state, 1);
    lua::pushSameHandle(state, lua::typeOf<Emitter>, std::shared_ptr<void>(lua::ownerOf(state, 1), &engine.emitter));
    return 1;
}

void setEmitter(Particles& engine, const Emitter& emitter) {
    engine.emitter = emitter;
}

int particleList(lua_State* state) {
    lua::push(state, ParticleList{{lua::ownerOf(state, 1), &lua::get<Particles>(state, 1)}});
    return 1;
}

double blendFuncTargetMode(const Particles& particles) {
    return static_cast<double>(particles.blendFuncTargetMode());
}

int particlesTexture(lua_State* state) {
    pushTextureName(state, lua::get<Particles>(state, 1).texture());
    return 1;
}

// In milliseconds, 0 before it starts.
double particleCreationTimestamp(const Particles& particles) {
    const auto made = particles.particleCreationTimestamp();
    return made ? static_cast<double>(made->time_since_epoch().count()) : 0.0;
}

int particleCount(lua_State* state) {
    lua_pushinteger(state, static_cast<lua_Integer>(lua::get<ParticleList>(state, 1).engine->particles().size()));
    return 1;
}

// Every effect is the package's own: it reaches none of the app's. Each pass draws the whole target, and drawing the
// result the whole viewport, spent before they are drawn.
constexpr Member kGaussianBlur[] = {
    {"copyContent", bound<copyBlurContent>, kOwn, Cost::fromArguments(copiedCost<GaussianBlur>), kMethod},
    {"applyBlur", bound<applyGaussianBlur>, kOwn, Cost::fromArguments(gaussianBlurCost), kMethod},
    {"drawGL", bound<&GaussianBlur::drawGL>, kReads, Cost::fromArguments(viewportCost), kMethod},
    {"getTextureId", bound<&GaussianBlur::texture>, kReads, kFree, kMethod},
    {"getWidth", bound<&GaussianBlur::getWidth>, kReads, kFree, kMethod},
    {"getHeight", bound<&GaussianBlur::getHeight>, kReads, kFree, kMethod},
    {"width", bound<pictureWidth<GaussianBlur>>, kReads, kFree, kGet},
    {"height", bound<pictureHeight<GaussianBlur>>, kReads, kFree, kGet},
    {"offset", bound<&GaussianBlur::offset>, kReads, kFree, kGet},
    {"alphaBlending", bound<&GaussianBlur::alphaBlending>, kReads, kFree, kGet},
};

constexpr Member kBloom[] = {
    {"applyBloom", bound<applyBloom>, kOwn, Cost::fromArguments(bloomCost), kMethod},
    {"drawGL", bound<&Bloom::drawGL>, kReads, Cost::fromArguments(viewportCost), kMethod},
    {"threshold", bound<bloomThreshold>, kReads, kFree, kGet},
    {"threshold", setBloomThreshold, kOwn, kFree, kSet},
    {"getTextureId", bound<&Bloom::texture>, kReads, kFree, kMethod},
};

constexpr Member kMotionBlur[] = {
    {"copyContent", bound<&MotionBlur::copyContent>, kOwn, Cost::fromArguments(copiedCost<MotionBlur>), kMethod},
    {"applyBlur", bound<applyMotionBlur>, kOwn, Cost::fromArguments(motionBlurCost), kMethod},
    {"getTextureId", bound<&MotionBlur::texture>, kReads, kFree, kMethod},
    {"getWidth", bound<&MotionBlur::getWidth>, kReads, kFree, kMethod},
    {"getHeight", bound<&MotionBlur::getHeight>, kReads, kFree, kMethod},
    {"width", bound<pictureWidth<MotionBlur>>, kReads, kFree, kGet},
    {"height", bound<pictureHeight<MotionBlur>>, kReads, kFree, kGet},
    {"offset", bound<&MotionBlur::offset>, kReads, kFree, kGet},
};

constexpr Member kPlaneData[] = {
    {"x", bound<valueOf<PlaneData, &PlaneData::x>>, kReads, kFree, kGet},
    {"x", bound<assignMember<PlaneData, &PlaneData::x>>, kOwn, kFree, kSet},
    {"y", bound<valueOf<PlaneData, &PlaneData::y>>, kReads, kFree, kGet},
    {"y", bound<assignMember<PlaneData, &PlaneData::y>>, kOwn, kFree, kSet},
    {"z", bound<valueOf<PlaneData, &PlaneData::z>>, kReads, kFree, kGet},
    {"z", bound<assignMember<PlaneData, &PlaneData::z>>, kOwn, kFree, kSet},
    {"u", bound<valueOf<PlaneData, &PlaneData::u>>, kReads, kFree, kGet},
    {"u", bound<assignMember<PlaneData, &PlaneData::u>>, kOwn, kFree, kSet},
    {"v", bound<valueOf<PlaneData, &PlaneData::v>>, kReads, kFree, kGet},
    {"v", bound<assignMember<PlaneData, &PlaneData::v>>, kOwn, kFree, kSet},
    {"angle", bound<valueOf<PlaneData, &PlaneData::angle>>, kReads, kFree, kGet},
    {"angle", bound<assignMember<PlaneData, &PlaneData::angle>>, kOwn, kFree, kSet},
};

constexpr Member kPlane[] = {
    {"copy", copyPlane, kReads, Cost::fromArguments(copiedPlaneCost), kMethod},
    {"coordinates", planeArray<&Plane::coordinates>, kReads, kFree, kGet},
    {"indexes", planeArray<&Plane::indexes>, kReads, kFree, kGet},
    {"dumpOBJ", bound<&Plane::dumpOBJ>, kReads, kFree, kMethod},
    {"vertexCount", bound<vertexCount>, kReads, kFree, kGet},
    {"indexCount", bound<indexCount>, kReads, kFree, kGet},
};

constexpr Member kPageCurl[] = {
    {"curlRadius", bound<valueOf<PageCurl, &PageCurl::curlRadius>>, kReads, kFree, kGet},
    {"curlRadius", bound<assignMember<PageCurl, &PageCurl::curlRadius>>, kOwn, kFree, kSet},
    {"plane", curlPlane, kReads, kFree, kGet},
    {"textureId", curlTexture, kReads, kFree, kGet},
    {"draw", bound<drawCurl>, kReads, kFree, kMethod},
};

constexpr Member kEmitter[] = {
    {"x", bound<valueOf<Emitter, &Emitter::x>>, kReads, kFree, kGet},
    {"x", bound<assignMember<Emitter, &Emitter::x>>, kOwn, kFree, kSet},
    {"y", bound<valueOf<Emitter, &Emitter::y>>, kReads, kFree, kGet},
    {"y", bound<assignMember<Emitter, &Emitter::y>>, kOwn, kFree, kSet},
    {"radius", bound<valueOf<Emitter, &Emitter::radius>>, kReads, kFree, kGet},
    {"radius", bound<assignMember<Emitter, &Emitter::radius>>, kOwn, kFree, kSet},
    {"size", bound<valueOf<Emitter, &Emitter::size>>, kReads, kFree, kGet},
    {"size", bound<assignMember<Emitter, &Emitter::size>>, kOwn, kFree, kSet},
    {"speed", bound<valueOf<Emitter, &Emitter::speed>>, kReads, kFree, kGet},
    {"speed", bound<assignMember<Emitter, &Emitter::speed>>, kOwn, kFree, kSet},
    {"speedVariation", bound<valueOf<Emitter, &Emitter::speedVariation>>, kReads, kFree, kGet},
    {"speedVariation", bound<assignMember<Emitter, &Emitter::speedVariation>>, kOwn, kFree, kSet},
    {"frequency", bound<emitterFrequency>, kReads, kFree, kGet},
    {"frequency", bound<setEmitterFrequency>, kOwn, kFree, kSet},
    // Once it runs, its angles are radians.
    {"angle", bound<valueOf<Emitter, &Emitter::angle>>, kReads, kFree, kGet},
    {"angle", bound<assignMember<Emitter, &Emitter::angle>>, kOwn, kFree, kSet},
    {"angleVariation", bound<valueOf<Emitter, &Emitter::angleVariation>>, kReads, kFree, kGet},
    {"angleVariation", bound<assignMember<Emitter, &Emitter::angleVariation>>, kOwn, kFree, kSet},
    {"lifespan", bound<emitterDuration<&Emitter::lifespan>>, kReads, kFree, kGet},
    {"lifespan", setEmitterDuration<&Emitter::lifespan>, kOwn, kFree, kSet},
    {"fadeoutTime", bound<emitterDuration<&Emitter::fadeoutTime>>, kReads, kFree, kGet},
    {"fadeoutTime", setEmitterDuration<&Emitter::fadeoutTime>, kOwn, kFree, kSet},
    {"shape", readShape, kReads, kFree, kGet},
    {"shape", setShape, kOwn, kFree, kSet},
};

constexpr Member kParticles[] = {
    {"start", bound<&Particles::start>, kOwn, kFree, kMethod},
    {"update", bound<&Particles::update>, kOwn, kFree, kMethod},
    {"draw", bound<drawParticles>, kReads, kFree, kMethod},
    {"emitter", emitterOf, kReads, kFree, kGet},
    {"emitter", bound<setEmitter>, kOwn, kFree, kSet},
    {"particles", particleList, kReads, kFree, kGet},
    {"maxParticleCount", bound<&Particles::maxParticleCount>, kReads, kFree, kGet},
    {"initialParticleCount", bound<&Particles::initialParticleCount>, kReads, kFree, kGet},
    {"blendFuncTargetMode", bound<blendFuncTargetMode>, kReads, kFree, kGet},
    {"textureId", particlesTexture, kReads, kFree, kGet},
    {"particleCreationTimestamp", bound<particleCreationTimestamp>, kReads, kFree, kGet},
};

constexpr Member kParticleList[] = {
    {"__index", particleAt, kReads, kFree, Kind::metamethod},
    {"__len", particleCount, kReads, kFree, Kind::metamethod},
};

void bindEffects(lua_State* state) {
    declareClass<GaussianBlur>(state, "gaussian_blur", kGaussianBlur);
    declareClass<Bloom>(state, "bloom", kBloom);
    declareClass<MotionBlur>(state, "motion_blur", kMotionBlur);
    declareClass<PlaneData>(state, "PlaneData", kPlaneData);
    declareClass<Plane>(state, "plane", kPlane);
    declareClass<PageCurl>(state, "pagecurl", kPageCurl);
    declareClass<Emitter>(state, "emitter", kEmitter);
    declareClass<Particles>(state, "particles", kParticles);
    declareClass<ParticleList>(state, "particle_list", kParticleList);
}

// The properties of a particle engine: the emitter's fields, its picture and how many it starts with. Angles are
// given in degrees.
Particles::Properties particleProperties(lua_State* state, int index) {
    Particles::Properties properties;
    if (lua_isnoneornil(state, index))
        return properties;
    luaL_checktype(state, index, LUA_TTABLE);
    auto number = [&](const char* name, auto& into, auto convert) {
        if (lua_getfield(state, index, name) != LUA_TNIL)
            into = convert(luaL_checknumber(state, -1));
        lua_pop(state, 1);
    };
    const auto same = [](double value) { return value; };
    Emitter& emitter = properties.emitter;
    for (const auto& [name, member] : kEmitterNumbers)
        number(name, emitter.*member, same);
    number("frequency", emitter.frequency, frequency);
    number("angle", emitter.angle, degrees);
    number("angleVariation", emitter.angleVariation, degrees);
    for (const auto& [name, member] : kEmitterTimes)
        number(name, emitter.*member, [name](double time) { return emitterTime(time, name); });
    number("initialParticleCount", properties.initialParticleCount, [](double value) {
        return lua::checked<int>(value, "initialParticleCount", {0, kMostParticlesAtStart});
    });
    number("blendFuncTargetMode", properties.blendFuncTargetMode, targetFactor);
    if (lua_getfield(state, index, "image") == LUA_TSTRING)
        properties.image = lua_tostring(state, -1);
    lua_pop(state, 1);
    lua_getfield(state, index, "shape");
    emitter.shape = shapeOf(state, -1);
    lua_pop(state, 1);
    return properties;
}

// A failure to make a framebuffer is an error of the script's, while a bloom's arguments are answered with nil and
// what is wrong with them.
template <class T>
int pushOrRaise(lua_State* state, Result<T> made) {
    if (!made)
        return luaL_error(state, "%s", made.error().c_str());
    return pushMade(state, std::move(made));
}

int newGaussianBlur(lua_State* state) {
    return pushOrRaise(state, GaussianBlur::create(pixelSize(state, 1), channels(state, 3), margin(state, 4)));
}

// Tests its arguments one after the other, and tells the first that is wrong. A fraction of a pixel does not count,
// and a side that no framebuffer can have is an error.
int newBloom(lua_State* state) {
    const auto refuse = [state](Result<> refusal) { return pushMade(state, Result<Bloom>(failure(refusal))); };
    PixelSize size;
    for (const auto& [index, length] : {std::pair{1, &PixelSize::width}, {2, &PixelSize::height}}) {
        if (lua_type(state, index) != LUA_TNUMBER)
            return refuse(failure("Parameter #{} is not a number", index));
        const double wanted = lua_tonumber(state, index);
        if (const auto checked = Bloom::checkSide(index, wanted); !checked)
            return refuse(checked);
        size.*length = wanted > kWidestEffectTarget ? kUnmade
                                                    : lua::checked<int>(wanted, fmt::format("Parameter #{}", index),
                                                                        lua::pixels(kWidestEffectTarget, 1));
    }
    double threshold = Bloom::kThreshold;
    if (!lua_isnoneornil(state, 3)) {
        if (lua_type(state, 3) != LUA_TNUMBER)
            return refuse(failure("Parameter #3 is not a number"));
        threshold = lua_tonumber(state, 3);
        if (const auto checked = Bloom::checkThreshold(threshold); !checked)
            return refuse(checked);
    }
    return pushOrRaise(state, Bloom::create(size, threshold));
}

int newMotionBlur(lua_State* state) {
    return pushMade(state, MotionBlur::create(pixelSize(state, 1), channels(state, 3), margin(state, 4)));
}

int newParticles(lua_State* state) {
    const int pushed = pushMade(state, Particles::create(particleProperties(state, 1)));
    if (pushed == 1)
        keepGivenShape(state, 1, lua_gettop(state));
    return pushed;
}

// Each gives the point as two numbers, as any shape of an emitter may, so that either can be one.
int circleShape(lua_State* state) {
    const Point point = circle({luaL_checknumber(state, 1), luaL_checknumber(state, 2)}, luaL_checknumber(state, 3));
    return detail::pushArguments(state, point);
}

int lineShape(lua_State* state) {
    const Point point = line({luaL_checknumber(state, 1), luaL_checknumber(state, 2)}, luaL_checknumber(state, 3),
                             luaL_checknumber(state, 4));
    return detail::pushArguments(state, point);
}

int newMaskedImage(lua_State* state) {
    const scene::ImageSource source = imageArgument(state, 1);
    if (lua_isstring(state, 4) && lua_tostring(state, 4) == std::string_view("image"))
        lua::push(state, makeMaskedImage(source, textureOfNode(state, 2)));
    else
        lua::push(state, makeMaskedImage(source, imageArgument(state, 2)));
    return 1;
}

int newImageCropped(lua_State* state) {
    lua::push(state,
              makeImageCropped(imageArgument(state, 1), Size{luaL_checknumber(state, 2), luaL_checknumber(state, 3)},
                               luaL_optnumber(state, 5, 0)));
    return 1;
}

int newImageMirrorOld(lua_State* state) {
    if (const auto* bitmap = static_cast<host::Bitmap*>(lua::toObject(state, 1, lua::typeOf<host::Bitmap>))) {
        lua::push(state, makeImageMirrorOld(*bitmap));
        return 1;
    }
    // A name that is not found is shown in a label, laid out before the picture is looked for.
    lua::spend(state, layoutCost(state, 1));
    lua::push(state, makeImageMirrorOld(layoutText(state, 1)));
    return 1;
}

// The log says which program draws the meshes as the module is first required.
void openMesh(lua_State*, int) {
    content::logModelProgram();
}

int newMesh(lua_State* state) {
    auto made = Mesh::create(luaL_checkstring(state, 1));
    if (!made)
        return raiseError(state, made.error());
    lua::push(state, *made);
    return 1;
}

// A source's name goes on cut, as a picture's does, so that what opening it copies of it stays small.
template <Video::Form form>
int newVideo(lua_State* state) {
    lua::push(state, Video::create(fileNameArgument(state, 1), form));
    return 1;
}

int maskTextureId(lua_State* state) {
    pushTextureName(state, lua::get<MaskedImage>(state, 1).mask());
    return 1;
}

int meshModel(lua_State* state) {
    auto& node = lua::get<Mesh>(state, 1);
    lua::push(state, std::shared_ptr<scene::Model>(lua::ownerOf(state, 1), &node.model()));
    return 1;
}

// The record of its model file, made once when it is first asked for.
int meshRecord(lua_State* state) {
    lua::pushFields(state, 1, true);
    if (lua_getfield(state, -1, "mesh") == LUA_TNIL) {
        lua_pop(state, 1);
        pushLoadedMesh(state, lua::get<Mesh>(state, 1).mesh);
        lua_pushvalue(state, -1);
        lua_setfield(state, -3, "mesh");
    }
    return 1;
}

constexpr Member kImageCropped[] = {
    {"cropwidth", bound<valueOf<ImageCropped, &ImageCropped::cropwidth>>, kReads, kFree, kGet},
    {"cropwidth", bound<assignMember<ImageCropped, &ImageCropped::cropwidth>>, kOwn, kFree, kSet},
    {"cropheight", bound<valueOf<ImageCropped, &ImageCropped::cropheight>>, kReads, kFree, kGet},
    {"cropheight", bound<assignMember<ImageCropped, &ImageCropped::cropheight>>, kOwn, kFree, kSet},
    {"cropoffsety", bound<valueOf<ImageCropped, &ImageCropped::cropoffsety>>, kReads, kFree, kGet},
    {"cropoffsety", bound<assignMember<ImageCropped, &ImageCropped::cropoffsety>>, kOwn, kFree, kSet},
};

constexpr Member kMaskedImage[] = {{"mask_texture_id", maskTextureId, kReads, kFree, kGet}};

constexpr Member kMesh[] = {
    {"texture_id", textureIdOf<Mesh, &Mesh::texture>, kReads, kFree, kGet},
    {"model", meshModel, kReads, kFree, kGet},
    {"mesh", meshRecord, kReads, kFree, kGet},
};

constexpr Member kVideo[] = {
    {"play", bound<&Video::play>, kOwn, kFree, kMethod},
    {"stop", bound<&Video::stop>, kOwn, kFree, kMethod},
};

// Those that make framebuffers, grids or pictures charge what they hold as they make it.
constexpr Member kGaussianBlurModule[] = {{"new", newGaussianBlur, kReads, kSized}};
constexpr Member kBloomModule[] = {{"new", newBloom, kReads, kSized}};
constexpr Member kMotionBlurModule[] = {{"new", newMotionBlur, kReads, kSized}};
constexpr Member kPlaneModule[] = {{"new", newPlane, kReads, Cost::fromArguments(planeCost)}};
constexpr Member kPageCurlModule[] = {{"new", newPageCurl, kReads, Cost::fromArguments(planeCost)}};
constexpr Member kParticlesModule[] = {
    {"new", newParticles, kReads, kSized},
    {"circle", circleShape, kReads, kFree},
    {"line", lineShape, kReads, kFree},
};
constexpr Member kMaskedImageModule[] = {{"new", newMaskedImage, kReads, kSized}};
constexpr Member kImageCroppedModule[] = {{"new", newImageCropped, kReads, kSized}};
constexpr Member kImageMirrorOldModule[] = {{"new", newImageMirrorOld, kReads, kSized}};
constexpr Member kMeshModule[] = {{"new", newMesh, kReads, kSized}};
constexpr Member kVideoModule[] = {{"new", newVideo<Video::Form::present>, kReads, kSized}};
// The older form: no streams, and it wipes what was drawn before it.
constexpr Member kOlderVideoModule[] = {{"new", newVideo<Video::Form::older>, kReads, kSized}};

using enum Declaration::Of;
constexpr Declaration kModules[] = {
    {"gaussian_blur", module, kGaussianBlurModule},
    {"bloom", module, kBloomModule},
    {"motion_blur", module, kMotionBlurModule},
    {"plane", module, kPlaneModule},
    {"pagecurl", module, kPageCurlModule},
    {"particles", module, kParticlesModule},
    {"masked_image", module, kMaskedImageModule},
    {"image_cropped", module, kImageCroppedModule},
    {"image_mirror_old", module, kImageMirrorOldModule},
    {"mesh", module, kMeshModule, openMesh},
    {"video", module, kVideoModule},
    {"video_", module, kOlderVideoModule},
};

} // namespace

void bindContent(lua_State* state) {
    bindEffects(state);
    declareNodeClass<ImageCropped, scene::Quad>(state, "image_cropped", kImageCropped);
    declareNodeClass<MaskedImage, scene::Image>(state, "masked_image", kMaskedImage);
    declareNodeClass<Mesh, scene::Node>(state, "mesh", kMesh);
    declareNodeClass<Video, scene::Quad>(state, "video", kVideo);
    for (const Declaration& module : kModules)
        declareModule(state, module);
}

} // namespace vosa::script
