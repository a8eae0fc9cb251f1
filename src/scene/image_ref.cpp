/*
 * Draws another image node's texture a second time, darkened by `blackness` and flipped where
 * asked. The constructors take the texture pointer, caption and size from the source once, so a
 * source that is given another texture later does not change this node. Each step of construction
 * is followed by a GL check under the label that the delegating constructor chose.
 */
#include "scene/image_ref.h"

#include "scene/gl/shaders.h"
#include "scene/gl/texture.h"

namespace vosa::scene {
namespace {

void checkAfter(std::string_view label) {
    if (!label.empty())
        checkGlError(label);
}

} // namespace

ImageRef::ImageRef(const Image& source)
    : ImageRef(source, {.program = "image_ref 1",
                        .texture = "image_ref 2",
                        .parameters = "image_ref 3",
                        .size = "image_ref 4",
                        .drawing = "image_ref 1"}) {}

ImageRef::ImageRef(const Image& source, const Checks& checks)
    : Quad(fmt::format("image_reference({})", source.identifier), {}), caption_(source.caption),
      drawChecks_(checks.drawing) {
    checkAfter(checks.made);
    // The program is shared, and found when the node is drawn.
    checkAfter(checks.program);
    texture_ = source.texture();
    checkAfter(checks.texture);
    // The image node made its texture clamped at the edges, with linear filtering.
    checkAfter(checks.parameters);
    // The source node's size, not the texture's, so a source without a texture still gives a grey
    // rectangle of its own size.
    resize(source.size.width, source.size.height);
    checkAfter(checks.size);
}

void ImageRef::paint() {
    if (texture_)
        paintTexture(shaders::kTextured, *texture_, {blackness, blackness, blackness},
                     {.flip = flip_, .checkedAs = drawChecks_});
    else
        paintColor(kMissingGrey);
}

ImageCopy::ImageCopy(const Image& source)
    : ImageRef(source, {.made = "image_copy 0",
                        .program = "image_copy 1",
                        .texture = "image_copy 2",
                        .parameters = "image_copy 3",
                        .size = "image_copy 4"}) {
    // Replaces the name that the base constructor gave; 0 stands for a source without a texture.
    identifier =
        fmt::format("image_reference({} [{}])", source.identifier, source.texture() ? source.texture()->name() : 0);
    flip_ = Flip::vertical;
}

} // namespace vosa::scene
