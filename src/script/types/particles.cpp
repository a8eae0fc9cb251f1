#include "content/effects/particles.h"

#include "script/types/shared.h"
#include "script/types/types.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vosa::script::types {
namespace {

using content::Emitter;
using content::Particles;
using rates::kMostParticlesAtStart;

GLenum targetFactor(double wanted) {
    const auto found = std::ranges::find_if(kBlendFactors, [wanted](GLenum factor) { return wanted == factor; });
    if (found == std::end(kBlendFactors))
        throw lua::Error("blendFuncTargetMode should be one of the blend factors of gl");
    return *found;
}

constexpr std::pair<const char*, Duration Emitter::*> kEmitterTimes[] = {{"lifespan", &Emitter::lifespan},
                                                                         {"fadeoutTime", &Emitter::fadeoutTime}};

// The numbers of an emitter that a script sets as they are.
constexpr std::pair<const char*, double Emitter::*> kEmitterNumbers[] = {
    {"x", &Emitter::x},       {"y", &Emitter::y},         {"radius", &Emitter::radius},
    {"size", &Emitter::size}, {"speed", &Emitter::speed}, {"speedVariation", &Emitter::speedVariation}};

double degrees(double angle) {
    return std::numbers::pi * angle / 180;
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

int newParticles(lua_State* state) {
    const int pushed = pushMade(state, Particles::create(particleProperties(state, 1)));
    if (pushed == 1)
        keepGivenShape(state, 1, lua_gettop(state));
    return pushed;
}

// Each gives the point as two numbers, as any shape of an emitter may, so that either can be one.
int circleShape(lua_State* state) {
    const Point point =
        content::circle({luaL_checknumber(state, 1), luaL_checknumber(state, 2)}, luaL_checknumber(state, 3));
    return detail::pushArguments(state, point);
}

int lineShape(lua_State* state) {
    const Point point = content::line({luaL_checknumber(state, 1), luaL_checknumber(state, 2)},
                                      luaL_checknumber(state, 3), luaL_checknumber(state, 4));
    return detail::pushArguments(state, point);
}

// Each particle is drawn as a square of its size in pixels, as large as the driver draws a point at most, and covers
// the viewport at most: its pixels at the rate of a drawn pixel, and a vertex, spent before they are drawn.
std::int64_t particlesDrawCost(lua_State* state) {
    const auto* engine = static_cast<const Particles*>(lua::toObject(state, 1, lua::typeOf<Particles>));
    if (!engine)
        return 0;
    std::array<GLfloat, 2> sizes{};
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, sizes.data());
    const auto largest = static_cast<double>(sizes[1]);
    const auto most = static_cast<double>(coverablePixels(state));
    double pixels = 0;
    for (const Particles::Particle& particle : engine->particles()) {
        const double side = std::isnan(particle.size) ? largest : std::clamp(particle.size, 0.0, largest);
        pixels += std::min(side * side, most);
    }
    const double cost = pixels * rates::kInstructionsPerDrawnPixel + static_cast<double>(engine->particles().size());
    return static_cast<std::int64_t>(std::min(cost, 1e18));
}

void drawParticles(Particles& particles, const scene::Mat4& modelView) {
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

constexpr Member kParticles[] = {
    {"start", bound<&Particles::start>, kOwn, kFree, kMethod},
    {"update", bound<&Particles::update>, kOwn, kFree, kMethod},
    {"draw", bound<drawParticles>, kReads, Cost::fromArguments(particlesDrawCost), kMethod},
    {"emitter", emitterOf, kReads, kFree, kGet},
    {"emitter", bound<setEmitter>, kOwn, kFree, kSet},
    {"particles", particleList, kReads, kFree, kGet},
    {"maxParticleCount", bound<&Particles::maxParticleCount>, kReads, kFree, kGet},
    {"initialParticleCount", bound<&Particles::initialParticleCount>, kReads, kFree, kGet},
    {"blendFuncTargetMode", bound<blendFuncTargetMode>, kReads, kFree, kGet},
    {"textureId", particlesTexture, kReads, kFree, kGet},
    {"particleCreationTimestamp", bound<particleCreationTimestamp>, kReads, kFree, kGet},
};

constexpr Member kParticlesModule[] = {
    {"new", newParticles, kReads, kSized},
    {"circle", circleShape, kReads, kFree},
    {"line", lineShape, kReads, kFree},
};

} // namespace

void declareParticlesClass(lua_State* state) {
    declareClass<Particles>(state, "particles", kParticles);
}

const Declaration kParticlesModuleDeclaration{"particles", Declaration::Of::module, kParticlesModule};

} // namespace vosa::script::types
