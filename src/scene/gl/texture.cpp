#include "scene/gl/texture.h"

#include "scene/gl/gl_resources.h"
#include "scene/gl/shaders.h"

#include <algorithm>
#include <bit>

namespace vosa::scene {

Texture::Texture(std::string identifier, Wrap wrap) {
    glGenTextures(1, &name_);
    bind();
    const GLint mode = wrap == Wrap::clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GlResources::instance().record(name_, std::move(identifier));
}

Texture::~Texture() {
    GlResources::instance().forget(name_);
    glDeleteTextures(1, &name_);
}

void Texture::bind(int unit) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, name_);
}

Texture::NearestSampling::NearestSampling() {
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minifying_);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magnifying_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

Texture::NearestSampling::~NearestSampling() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minifying_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnifying_);
}

void Texture::upload(const host::Bitmap& bitmap) {
    bind();
    uploadBound(bitmap);
}

void Texture::uploadBound(const host::Bitmap& bitmap) {
    HeldMemory::take(bitmap.bytes().size(), held_);
    bitmap.texImage();
    size_ = {bitmap.width(), bitmap.height()};
    opaque_ = bitmap.isOpaque();
    forgetSmoothing();
}

namespace {

std::size_t bytesPerPixel(GLenum format, GLenum type) {
    if (type != GL_UNSIGNED_BYTE)
        return 2; // the packed 16-bit forms
    return format == GL_RGBA ? 4 : format == GL_RGB ? 3 : 1;
}

} // namespace

void Texture::allocate(PixelSize size, GLenum format, GLenum type) {
    const auto pixels =
        static_cast<std::size_t>(std::max(size.width, 0)) * static_cast<std::size_t>(std::max(size.height, 0));
    HeldMemory::take(pixels * bytesPerPixel(format, type), held_);
    bind();
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), size.width, size.height, 0, format, type, nullptr);
    size_ = size;
    opaque_ = false;
    forgetSmoothing();
}

void Texture::empty() {
    bind();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    held_ = HeldMemory();
    size_ = {0, 0};
    opaque_ = false;
    forgetSmoothing();
}

namespace {

// Linear filtering reads the four texels around a point, so it takes in every texel only while a pixel spans at most
// two of them; a picture shrunk further loses whole lines of it.
constexpr double kMostTexelsForLinear = 2;

bool isPowerOfTwo(int side) {
    return side > 0 && std::has_single_bit(static_cast<unsigned>(side));
}

void makeMipmaps() {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
}

// Turns a capability off until the end of the scope, and then back on if it was.
class ScopedDisabled {
public:
    explicit ScopedDisabled(GLenum capability) : capability_(capability), wasOn_(glIsEnabled(capability)) {
        glDisable(capability);
    }
    ScopedDisabled(const ScopedDisabled&) = delete;
    ~ScopedDisabled() {
        if (wasOn_)
            glEnable(capability_);
    }

private:
    GLenum capability_;
    bool wasOn_;
};

// Draws the texture over the whole of the framebuffer, and leaves GL's state as it was but for the program and the
// texture bound to unit 0. Into half its size, each pixel is read where four texels meet, and so is their average;
// into more than half, no texel is passed over.
void drawInto(const Texture& texture, const RenderTarget& target) {
    const PixelSize size = target.texture->size();
    const ScopedFramebuffer bound(target.framebuffer.name());
    const ScopedViewport viewport(0, 0, size.width, size.height);
    const ScopedDisabled noBlend(GL_BLEND);
    const ScopedDisabled noScissor(GL_SCISSOR_TEST);
    const ScopedDisabled noCulling(GL_CULL_FACE);
    const ScopedDisabled noDepth(GL_DEPTH_TEST);
    const Program& program = GlResources::instance().program(shaders::kTextured);
    program.use();
    texture.bind();
    program.setSampler("u_texture", 0);
    program.set("u_color", kWhite, 1);
    program.set("u_flip", 0.0);
    for (const std::string_view matrix : {"u_projection", "u_view", "u_model"})
        program.set(matrix, identity());
    drawQuad(program);
}

// The smallest copy that is kept has no side shorter than this.
constexpr int kSmallestCopy = 8;

// A side shrunk by less than half, to a power of two; the halves of that are then exact.
int firstCopySide(int side) {
    return static_cast<int>(std::bit_floor(static_cast<unsigned>(side)));
}

} // namespace

void Texture::smoothWhenShrunk() {
    if (!std::exchange(smoothed_, true))
        renewSmoothing();
}

void Texture::renewSmoothing() {
    smoothed_ = true;
    if (size_.width <= 0 || size_.height <= 0)
        return;
    if (isPowerOfTwo(size_.width) && isPowerOfTwo(size_.height)) {
        bind();
        makeMipmaps();
        ownMipmaps_ = true;
        return;
    }
    const Texture* larger = this;
    std::size_t made = 0;
    for (PixelSize size{firstCopySide(size_.width), firstCopySide(size_.height)};
         made == 0 || std::min(size.width, size.height) >= kSmallestCopy; size = {size.width / 2, size.height / 2}) {
        if (made == halves_.size() || halves_[made].texture->size() != size) {
            halves_.resize(made);
            auto target = createFramebufferAndTexture(
                size, Channels::rgba,
                fmt::format("{} ({} x {})", GlResources::instance().identifierOf(name_), size.width, size.height));
            if (!target || target->texture->size() != size)
                break;
            halves_.push_back(std::move(*target));
        }
        drawInto(*larger, halves_[made]);
        larger = halves_[made++].texture.get();
        if (std::min(size.width, size.height) == 1)
            break;
    }
    halves_.resize(made);
}

// For the texture that is bound, whose picture has just been replaced: mipmaps of the old one would leave it
// incomplete, and GL would draw it black.
void Texture::forgetSmoothing() {
    smoothed_ = false;
    halves_.clear();
    if (std::exchange(ownMipmaps_, false))
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

const Texture& Texture::sampledFor(double texelsPerPixel) const {
    const Texture* sampled = this;
    for (const RenderTarget& copy : halves_) {
        if (texelsPerPixel <= kMostTexelsForLinear)
            break;
        const PixelSize before = sampled->size();
        sampled = copy.texture.get();
        texelsPerPixel *=
            std::max(double(sampled->size().width) / before.width, double(sampled->size().height) / before.height);
    }
    return *sampled;
}

void warmUpMipmaps(int side) {
    Texture texture(fmt::format("mipmaps of {} x {}", side, side));
    texture.allocate({side, side}, GL_RGBA, GL_UNSIGNED_BYTE);
    makeMipmaps();
}

std::shared_ptr<Texture> createTexture(const host::Bitmap& bitmap, std::string identifier, Texture::Wrap wrap) {
    auto texture = std::make_shared<Texture>(std::move(identifier), wrap);
    texture->upload(bitmap);
    return texture;
}

Result<RenderTarget> createFramebufferAndTexture(PixelSize size, Channels channels, std::string identifier) {
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    RenderTarget target{FramebufferHandle(name), std::make_shared<Texture>(std::move(identifier))};

    const ScopedFramebuffer bound(name);
    const GLenum format = channels == Channels::rgba ? GL_RGBA : GL_RGB;
    target.texture->allocate(size, format, GL_UNSIGNED_BYTE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture->name(), 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_UNSUPPORTED)
        target.texture->allocate(size, format, format == GL_RGBA ? GL_UNSIGNED_SHORT_4_4_4_4 : GL_UNSIGNED_SHORT_5_6_5);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return failure("Framebuffer is not complete");

    // New storage holds whatever the memory did.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    return target;
}

} // namespace vosa::scene
