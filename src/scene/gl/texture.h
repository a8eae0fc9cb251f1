#pragma once

#include "base/geometry.h"
#include "base/resource_account.h"
#include "host/bitmap.h"
#include "scene/gl/glib.h"

#include <memory>
#include <vector>

namespace vosa::scene {

struct RenderTarget;

// A 2D texture with linear filtering. It is held by shared pointer, and deleted with the last. Its pixels are charged
// to the memory account that is current where they are given (see ResourceAccount), for as long as it holds them; where
// the account refuses them, the upload throws MemoryRefused, and the texture keeps what it had.
class Texture {
public:
    enum class Wrap { clamp, repeat };

    // Empty, and left bound. The identifier is for the listing of textures.
    explicit Texture(std::string identifier, Wrap wrap = Wrap::clamp);
    Texture(const Texture&) = delete;
    ~Texture();

    GLuint name() const { return name_; }
    PixelSize size() const { return size_; }

    // Of an uploaded picture with no transparent pixel.
    bool opaque() const { return opaque_; }

    void bind(int unit = 0) const;

    // While it lives, the texture, which must stay bound, is read at its nearest texel. Then its filters are as they
    // were, whoever set them.
    class NearestSampling {
    public:
        NearestSampling();
        NearestSampling(const NearestSampling&) = delete;
        ~NearestSampling();

    private:
        GLint minifying_ = 0;
        GLint magnifying_ = 0;
    };
    void upload(const host::Bitmap& bitmap);
    // The same, into the texture as the caller has bound it, on the unit that is active.
    void uploadBound(const host::Bitmap& bitmap);

    // Storage with no content yet.
    void allocate(PixelSize size, GLenum format, GLenum type);

    // Lets go of the pixels, and gives back their charge, while those that share the texture keep it.
    void empty();

    // Whether its pixels are charged to the account.
    bool paidBy(const ResourceAccount& account) const { return held_.isFrom(account); }

    // For a picture that is drawn at a small fraction of its size: smaller copies of it, each half the last, down to a
    // few texels. Sides that are powers of two get them in place, as mipmaps, which GL picks from. Any other picture
    // keeps them as textures of their own, the first shrunk to sides that are powers of two, and `sampledFor` gives a
    // draw that shrinks the picture more than linear filtering can follow the largest copy that it shrinks no further
    // than that; at any larger size the picture itself is read. They are made once for what was uploaded; see
    // `renewSmoothing`.
    void smoothWhenShrunk();

    // The same, made anew for what has been drawn into the texture since.
    void renewSmoothing();

    // What a draw reads where it shows this many of the picture's texels along a pixel, on the side where it shows
    // most.
    const Texture& sampledFor(double texelsPerPixel) const;
    bool hasShrinkingCopy() const { return !halves_.empty(); }

private:
    void forgetSmoothing();

    GLuint name_ = 0;
    PixelSize size_;
    bool smoothed_ = false;
    bool ownMipmaps_ = false; // made in place, on sides that are powers of two
    bool opaque_ = false;
    HeldMemory held_;
    std::vector<RenderTarget> halves_; // for a picture whose sides are not powers of two, the largest first
};

// Makes mipmaps once for a throwaway texture with sides of that many texels, so that the driver has built what it
// makes them with before a picture needs it. A software driver builds a part of that for each of the smallest sizes,
// and takes most of a frame for each.
void warmUpMipmaps(int side);

std::shared_ptr<Texture> createTexture(const host::Bitmap& bitmap, std::string identifier,
                                       Texture::Wrap wrap = Texture::Wrap::clamp);

// A framebuffer and the texture that it draws into.
struct RenderTarget {
    FramebufferHandle framebuffer;
    std::shared_ptr<Texture> texture;
};

enum class Channels { rgb, rgba };

Result<RenderTarget> createFramebufferAndTexture(PixelSize size, Channels channels, std::string identifier);

} // namespace vosa::scene
