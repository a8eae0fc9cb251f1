/*
 * Lets a script read and set a particle emitter's settings as if they were fields of a table.
 * Plain settings go straight to the members of Emitter, while the frequency and the times pass
 * through a conversion when they are set. The shape has two forms, the one on the emitter and the
 * script's own value kept by detail::keepHook, and reading it gives back the second.
 */
#include "content/effects/particles.h"
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using content::Emitter;

// An emitter's shape reads as what the script gave it, or else as the module's function that it uses.
int readShape(lua_State* state) {
    // This leaves nil on the stack when no shape was kept. The nil is then swapped for the
    // module's circle, so exactly one value is added either way.
    detail::readHook(state, "shape");
    if (lua_isnil(state, -1)) {
        lua_pop(state, 1);
        pushModuleShape(state, "circle");
    }
    return 1;
}

int setShape(lua_State* state) {
    // The argument is converted before it is kept, so if shapeOf raises an error, both the
    // emitter's shape and the kept value stay as they were.
    lua::get<Emitter>(state, 1).shape = shapeOf(state, 2);
    detail::keepHook(state, "shape");
    return 0;
}

double emitterFrequency(const Emitter& source) {
    return source.frequency;
}

// What is stored is the result of frequency(), so a script may read back a different number from
// the one it assigned.
void setEmitterFrequency(Emitter& source, double wanted) {
    source.frequency = frequency(wanted);
}

// Gives the raw tick count in Duration's own unit, so a lifespan of 1500 ticks reads as 1500.0.
template <Duration Emitter::*member>
double emitterDuration(const Emitter& source) {
    return static_cast<double>((source.*member).count());
}

template <Duration Emitter::*member>
int setEmitterDuration(lua_State* state) {
    // The same body serves lifespan and fadeoutTime, so the name of the running member is passed
    // along to tell emitterTime which one is being set.
    lua::get<Emitter>(state, 1).*member = emitterTime(luaL_checknumber(state, 2), runningMember(state).name);
    return 0;
}

// The setters of the times are not wrapped in bound, as they need the Lua state to look up the
// running member.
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

} // namespace

// An emitter is declared by declareClass with no base class, unlike the circles and carousels,
// which are nodes.
void declareEmitterClass(lua_State* state) {
    declareClass<Emitter>(state, "emitter", kEmitter);
}

} // namespace vosa::script::types
