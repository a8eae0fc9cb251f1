/*
 * Paints a disc from a texture and a colour, or a plain rectangle when either is lacking at
 * construction. The constructor makes that choice through becomePlain, and paint follows the flag
 * it leaves in hasShape_. Shadows are child images, added only once the texture has loaded.
 */
#include "scene/circle.h"

#include "scene/asset_source.h"
#include "scene/gl/shaders.h"
#include "scene/gl/texture.h"
#include "scene/image.h"

namespace vosa::scene {
namespace {

// As shares of the disc's size.
constexpr double kShadowSize = 1.25;
constexpr double kShadowDrop = 21.0 / 256;
constexpr double kInnerShadowHeight = 1.025390625;
constexpr double kInnerShadowDrop = 3.25 / 256;

} // namespace

Circle::Circle(const char* asset, const std::string& identifier, Size size, std::optional<Color> color,
               CircleShadows shadows)
    : Focusable(fmt::format("image({})", identifier), size), color(color.value_or(kBlack)) {
    // Here color is the optional parameter, which hides the member.
    if (!color) {
        becomePlain(kBlack);
        return;
    }
    checkGlError("image 1");
    // In force until the constructor returns, so the shadow images below come from the app's
    // assets too.
    const AssetScope ownAssets(nullptr); // a package's circles look like the app's
    texture_ = ImageSource(asset).load({.missing = identifier}).texture;
    if (!texture_) {
        becomePlain(kMissingGrey);
        return;
    }
    texture_->smoothWhenShrunk();
    checkGlError("image 4");
    // It has had its size since it was made.
    checkGlError("image 5");

    if (shadows.shadow) {
        const auto shadow = add<Image>("circle_shadow.png");
        shadow->resize(size.width * kShadowSize, size.height * kShadowSize);
        // The offset follows the width: a disc 256 wide gets a shadow 320 wide at y = 21.
        shadow->position.y = size.width * kShadowDrop;
    }
    if (shadows.innershadow)
        addInnerShadow(*this, size);
}

void Circle::becomePlain(Color plain) {
    color = plain;
    hasShape_ = false;
    relativePress = nullptr;
    relativeDrag = nullptr;
    relativeRelease = nullptr;
    pointerReset = nullptr;
}

void Circle::unload() {
    texture_ = nullptr;
    onUnload();
}

void Circle::paint() {
    // An unloaded disc keeps hasShape_ but has no texture, so it paints nothing instead of turning
    // into a rectangle.
    if (!hasShape_)
        paintColor(color);
    else if (texture_)
        paintTexture(shaders::kDisc, *texture_, color, {.strength = colorAlpha});
}

// For a disc of 256 by 256 the shading is 262.5 high and sits at y = 3.25.
void addInnerShadow(Node& parent, Size disc) {
    const auto shadow = parent.add<Image>("circle_innershadow.png");
    shadow->resize(disc.width, disc.height * kInnerShadowHeight);
    shadow->position.y = disc.width * kInnerShadowDrop;
}

} // namespace vosa::scene
