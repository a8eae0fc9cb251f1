#include "content/effects/gaussian_blur.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using content::GaussianBlur;

// Each round of a gaussian blur draws its target twice, once along each axis.
std::int64_t gaussianBlurCost(lua_State* state) {
    return drawnCost<GaussianBlur>(state, 2 * askedPasses(state, 2, WithoutPasses::one));
}

void copyBlurContent(const GaussianBlur& blur, const scene::Texture& picture) {
    blur.copyContent(picture);
}

void applyGaussianBlur(const GaussianBlur& blur, std::optional<double> count) {
    blur.applyBlur(passes(count));
}

int newGaussianBlur(lua_State* state) {
    return pushOrRaise(state, GaussianBlur::create(pixelSize(state, 1), channels(state, 3), margin(state, 4)));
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

// It charges the framebuffers that it holds as it makes them.
constexpr Member kGaussianBlurModule[] = {{"new", newGaussianBlur, kReads, kSized}};

} // namespace

void declareGaussianBlurClass(lua_State* state) {
    declareClass<GaussianBlur>(state, "gaussian_blur", kGaussianBlur);
}

const Declaration kGaussianBlurModuleDeclaration{"gaussian_blur", Declaration::Of::module, kGaussianBlurModule};

} // namespace vosa::script::types
