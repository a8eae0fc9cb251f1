/*
 * Lets scripts make a bloom, run it over a picture, draw it, fetch its texture, and read or change
 * its threshold. `new` checks both sides and then the optional threshold before it creates
 * anything, and a threshold set later is checked again. The class and the module are declared
 * apart, and the objects that the module makes take their members from the class.
 */
#include "content/effects/bloom.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using content::Bloom;
using rates::kWidestEffectTarget;

// A bloom draws the bright parts, copies them into its blur and blurs them.
std::int64_t bloomCost(lua_State* state) {
    // Two for the bright parts and their copy, then two for each pass of the blur: three passes
    // give 2 + 2 * 3 = 8. The count is argument 3, after the bloom and the picture.
    return drawnCost<Bloom>(state, 2 + 2 * askedPasses(state, 3, WithoutPasses::one));
}

void applyBloom(const Bloom& bloom, const scene::Texture& picture, std::optional<double> count) {
    bloom.applyBloom(picture, passes(count));
}

double bloomThreshold(const Bloom& bloom) {
    return bloom.threshold();
}

int setBloomThreshold(lua_State* state) {
    // A refused threshold raises a Lua error here, whereas `new` hands its refusal to pushMade.
    // The "%s" keeps a percent sign in the text from being read as a format.
    if (const auto set = lua::get<Bloom>(state, 1).setThreshold(luaL_checknumber(state, 2)); !set)
        return luaL_error(state, "%s", set.error().c_str());
    return 0;
}

// Tests its arguments one after the other, and tells the first that is wrong. A fraction of a pixel does not count,
// and a side that no framebuffer can have is an error.
int newBloom(lua_State* state) {
    const auto refuse = [state](Result<> refusal) { return pushMade(state, Result<Bloom>(failure(refusal))); };
    PixelSize size;
    for (const auto& [index, length] : {std::pair{1, &PixelSize::width}, {2, &PixelSize::height}}) {
        // The type itself is tested, so the string "64" is refused too, though lua_tonumber would
        // convert it.
        if (lua_type(state, index) != LUA_TNUMBER)
            return refuse(failure("Parameter #{} is not a number", index));
        const double wanted = lua_tonumber(state, index);
        if (const auto checked = Bloom::checkSide(index, wanted); !checked)
            return refuse(checked);
        // A side beyond the widest target bypasses the range check and reaches `create` as
        // kUnmade.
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

constexpr Member kBloom[] = {
    {"applyBloom", bound<applyBloom>, kOwn, Cost::fromArguments(bloomCost), kMethod},
    {"drawGL", bound<&Bloom::drawGL>, kReads, Cost::fromArguments(viewportCost), kMethod},
    {"threshold", bound<bloomThreshold>, kReads, kFree, kGet},
    {"threshold", setBloomThreshold, kOwn, kFree, kSet},
    {"getTextureId", bound<&Bloom::texture>, kReads, kFree, kMethod},
};

constexpr Member kBloomModule[] = {{"new", newBloom, kReads, kSized}};

} // namespace

void declareBloomClass(lua_State* state) {
    declareClass<Bloom>(state, "bloom", kBloom);
}

const Declaration kBloomModuleDeclaration{"bloom", Declaration::Of::module, kBloomModule};

} // namespace vosa::script::types
