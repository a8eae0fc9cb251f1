#pragma once

#include "scene/node.h"

namespace vosa::scene {

struct ShaderSource;
class Program;
class Texture;

// A node that can draw: it keeps a second matrix, which maps the square from -1 to 1 onto its size. Its children do not
// inherit that one.
class Quad : public Node {
public:
    using Node::Node;

    const Matrix& quadModelMatrix() const { return quadModelMatrix_; }

protected:
    enum class Flip { none, vertical };

    void updateModelMatrix() override;

    // Whether `paint`, as it stands now, sets every pixel of the quad without reading what lies beneath.
    virtual bool paintsOpaquely() const { return false; }
    std::optional<PixelBox> opaqueCover() override;

    // Where the quad lies in clip space now.
    QuadCorners corners() const;

    // What of the quad is to be drawn: nothing of it that lies outside the picture or that opaque nodes drawn later in
    // this frame will cover. Asked before a program is set up, so that a quad left out costs no GL call.
    static Occlusion::Visible visiblePart(const QuadCorners& at);
    // Draws the quad with the program, within the part.
    void drawPart(const Program& program, const Occlusion::Visible& part) const;

    // Makes the program current, with this node's three matrices set.
    const Program& useProgram(const ShaderSource& source) const;

    void paintColor(Color color) const;

    struct TextureLook {
        Flip flip = Flip::none;
        double strength = 1; // times the node's absolute alpha
        // With a label, a GL error is looked for before and after each of the draw's eleven steps, numbered from 1.
        std::string_view checkedAs;
    };

    // With one of the textured shaders. `tint` and the node's absolute alpha, times the strength, are its `u_color`.
    void paintTexture(const ShaderSource& source, const Texture& texture, Color tint, const TextureLook& look) const;
    void paintTexture(const ShaderSource& source, const Texture& texture, Color tint) const;

private:
    // The texture, or its copy for shrinking where the quad shrinks it that far.
    const Texture& sampled(const Texture& texture, const QuadCorners& at) const;

    // Whether each pixel's centre falls on the centre of a texel, where the nearest texel is what linear filtering
    // gives too, for a quarter of the reads.
    bool drawnTexelForPixel(const Texture& texture, const QuadCorners& at) const;

    Matrix quadModelMatrix_ = identity();
};

// What is drawn in place of a picture that cannot be shown.
inline constexpr Color kMissingGrey{0.3, 0.3, 0.3};

} // namespace vosa::scene
