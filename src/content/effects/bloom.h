#pragma once

#include "content/effects/gaussian_blur.h"

namespace vosa::content {

// Makes the bright parts of a texture glow. For every picture, call `applyBloom` and then `drawGL`.
class Bloom {
public:
    static constexpr double kThreshold = 0.7;

    // What is no brighter than the threshold gives no light.
    static Result<Bloom> create(PixelSize size, double threshold = kThreshold);

    // What is wrong with a side (the first parameter or the second) or with the threshold, in a package's words.
    static Result<> checkSide(int parameter, double length);
    static Result<> checkThreshold(double threshold);

    void applyBloom(const scene::Texture& picture, int blurIterations = 1) const;

    // Fills the viewport with the picture and its light. The result is opaque.
    void drawGL(const scene::Texture& picture) const;

    // What each of its passes draws.
    PixelSize size() const { return gaussianBlur_.size(); }

    double threshold() const { return threshold_; }
    // One that `checkThreshold` refuses is not taken.
    Result<> setThreshold(double threshold);

    // The light alone.
    const std::shared_ptr<scene::Texture>& texture() const { return gaussianBlur_.texture(); }

private:
    Bloom(scene::RenderTarget bright, GaussianBlur blur, double threshold)
        : bright_(std::move(bright)), gaussianBlur_(std::move(blur)), threshold_(threshold) {}

    scene::RenderTarget bright_;
    GaussianBlur gaussianBlur_;
    double threshold_;
};

} // namespace vosa::content
