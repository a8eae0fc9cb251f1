#pragma once

#include "scene/fbo_object.h"
#include "scene/image_source.h"

namespace vosa::scene {

// A layer that shows only as much as its mask's alpha lets through. The mask is stretched over the layer. It lines up
// when it is another layer's texture; a picture applies upside down. With no mask it is a grey rectangle of the
// screen's size.
class MaskedFboObject : public FboObject {
public:
    // With the texture of an image node or of a layer, which it keeps alive.
    MaskedFboObject(const std::string& identifier, Size size, std::shared_ptr<Texture> mask);
    MaskedFboObject(const std::string& identifier, Size size, const ImageSource& mask);

    enum class Channel { alpha, red };
    Channel maskChannel = Channel::alpha; // red for a grey picture that has no alpha

    bool hasMask() const { return mask_ != nullptr; }
    const std::shared_ptr<Texture>& mask() const { return mask_; }

    // Runs no `objkilled`, and leaves the mask alone.
    void unload() override { releaseTarget(Farewell::untold); }

protected:
    void renderFboTexture(const Texture& texture) override;

private:
    void useMask(std::shared_ptr<Texture> mask);

    std::shared_ptr<Texture> mask_;
};

} // namespace vosa::scene
