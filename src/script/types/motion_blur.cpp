/*
 * Lets scripts create a motion blur, copy content into it, blur it along an x and y offset, and
 * read the resulting texture and its size. The two drawing calls carry a cost worked out from
 * their arguments, while the reads are free.
 */
#include "content/effects/motion_blur.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using content::MotionBlur;

std::int64_t motionBlurCost(lua_State* state) {
    // Index 4 is the `count` of applyBlur, after the blur itself, x and y. If those arguments are
    // reordered, this index has to follow.
    return drawnCost<MotionBlur>(state, askedPasses(state, 4, WithoutPasses::none));
}

void applyMotionBlur(MotionBlur& blur, double x, double y, double count) {
    blur.applyBlur({x, y}, passes(count));
}

int newMotionBlur(lua_State* state) {
    // The size is read from argument 1 on, the channels from argument 3 and the margin from
    // argument 4.
    return pushMade(state, MotionBlur::create(pixelSize(state, 1), channels(state, 3), margin(state, 4)));
}

// The size is offered both as methods and as properties, bound to different functions, so a change
// to getWidth does not by itself change `width`.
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

constexpr Member kMotionBlurModule[] = {{"new", newMotionBlur, kReads, kSized}};

} // namespace

void declareMotionBlurClass(lua_State* state) {
    declareClass<MotionBlur>(state, "motion_blur", kMotionBlur);
}

const Declaration kMotionBlurModuleDeclaration{"motion_blur", Declaration::Of::module, kMotionBlurModule};

} // namespace vosa::script::types
