/*
 * Lets a script read the live particles of an engine as a list, with `#` for the count and an
 * index for one particle. The list holds a handle on the engine and no particles of its own, so
 * each read sees the engine's particles as they are then, and a count taken before an update may
 * not fit after it.
 */
#include "content/effects/particles.h"
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using content::Particles;

// Serves a key of any kind: what is no whole number, or is out of range, gives nil and raises no
// error.
int particleAt(lua_State* state) {
    const auto& particles = lua::get<ParticleList>(state, 1).engine->particles();
    int whole = 0;
    const lua_Integer position = lua_tointegerx(state, 2, &whole);
    // Tested while still signed, before the cast. With 3 particles, positions 1 to 3 read elements
    // 0 to 2, and 0 or 4 gives nil.
    if (!whole || position < 1 || position > static_cast<lua_Integer>(particles.size()))
        return lua_pushnil(state), 1;
    const Particles::Particle& particle = particles[static_cast<std::size_t>(position) - 1];
    const auto milliseconds = [](Duration time) { return static_cast<double>(time.count()); };
    // A new table for each read, so writing to its fields leaves the particle as it was.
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

int particleCount(lua_State* state) {
    lua_pushinteger(state, static_cast<lua_Integer>(lua::get<ParticleList>(state, 1).engine->particles().size()));
    return 1;
}

constexpr Member kParticleList[] = {
    {"__index", particleAt, kReads, kFree, Kind::metamethod},
    {"__len", particleCount, kReads, kFree, Kind::metamethod},
};

} // namespace

void declareParticleListClass(lua_State* state) {
    declareClass<ParticleList>(state, "particle_list", kParticleList);
}

} // namespace vosa::script::types
