#pragma once

#include "base/geometry.h"
#include "scene/matrix.h"

#include <optional>
#include <vector>

namespace vosa::scene {

class Node;

// Whole window pixels from `left` to `right` and from `bottom` to `top`, the ends not included, with GL's origin at the
// bottom-left.
struct PixelBox {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;

    bool operator==(const PixelBox&) const = default;
    bool empty() const { return left >= right || bottom >= top; }
    bool contains(const PixelBox& other) const {
        return left <= other.left && bottom <= other.bottom && right >= other.right && top >= other.top;
    }
};

// What a quad is about to paint, seen through the matrix that takes its square from -1 to 1 to GL's clip space.
struct QuadCorners {
    explicit QuadCorners(const Matrix& quadToClip);

    // Whether the whole square lies beyond one side of what GL draws, so that drawing it can change no pixel.
    bool outsideClipSpace() const;

    glm::dvec4 corner[4]; // in clip space, in the order of the unit quad's triangle strip
};

// The parts of the window that opaque pictures still to be drawn in this frame will paint over, so that a picture
// beneath them need not be drawn there first: the draw pass's form of a depth test, which changes no pixel. A node that
// draws its children pushes those of its later children that cover a box of pixels opaquely, and takes each one off as
// its turn comes; a quad then draws only the part that none of them covers. Since a draw hook may change any node, a
// node pushes the covers of a run of its children that ends at the first that may run one (`mayRunDrawHooks`), and
// the next run's once that child is drawn. It holds only while the scene draws into
// the window, and a quad that is drawn elsewhere (a layer's texture, a framebuffer of an effect's), or under a scissor
// that is not its own, is drawn whole. Used on the app thread.
class Occlusion {
public:
    // A setting, so that tests can draw the same scene both ways and compare.
    bool enabled = true;

    // The scene's draw into the window, with the viewport set. Occluders count only within it.
    class WindowPass {
    public:
        explicit WindowPass(Occlusion& occlusion);
        WindowPass(const WindowPass&) = delete;
        ~WindowPass();

    private:
        Occlusion& occlusion_;
    };

    // How many draws of quads were left out, for lying outside the picture or beneath covers, and how many were cut
    // down to what shows, since the scene began.
    struct Saved {
        std::size_t outside = 0;
        std::size_t covered = 0;
        std::size_t cut = 0;
    };
    const Saved& saved() const { return saved_; }

    bool collecting() const { return enabled && pass_.has_value(); }

    // The pixels wholly inside a quad that is drawn opaquely, or nothing if it is turned, seen from its back (which is
    // not drawn) or too small.
    static std::optional<PixelBox> coveredBy(const QuadCorners& quad, bool drawsBackside, const PixelBox& viewport);
    const PixelBox& viewport() const { return pass_.value().viewport; }

    // Whether the quad, drawn into the viewport that is set now, puts each texel of a picture of that many texels
    // across and up on a pixel of its own: each corner on a corner of a pixel, and each side, upright or turned by a
    // quarter, as many pixels long as the picture's side that it shows.
    static bool texelForPixel(const QuadCorners& quad, PixelSize texels);

    // How many texels of such a picture the quad, drawn into the viewport that is set now, shows along a pixel, on the
    // side that shrinks it most. None where a corner lies at or behind the eye.
    static double texelsPerPixel(const QuadCorners& quad, PixelSize texels);

    // A node that draws its children pushes the covers of the later ones, the last child first, and each child is
    // reached as its turn comes, which takes its own cover off. Then the node pops what is left of its covers.
    std::size_t depth() const { return covers_.size(); }
    void push(const PixelBox& cover, const Node& by) { covers_.push_back({cover, &by}); }
    void reach(const Node& child);
    void popTo(std::size_t depth) { covers_.resize(std::min(depth, covers_.size())); }

    // What a quad is to draw: nothing, the whole, or only the part within the box (as a scissor).
    struct Visible {
        bool any = true;
        std::optional<PixelBox> within;
    };
    Visible visiblePart(const QuadCorners& quad);

private:
    struct Pass {
        PixelBox viewport;
    };

    bool drawingIntoTheWindow() const;

    struct Cover {
        PixelBox box;
        const Node* by;
    };

    Visible leaveOut(std::size_t Saved::*why) {
        ++(saved_.*why);
        return {.any = false};
    }

    std::optional<Pass> pass_;
    Saved saved_;
    std::vector<Cover> covers_; // the next one to be drawn last
};

// While it lives, GL draws only within the box. Then the scissor test and its box are as they were, for a script that
// turns the test on by itself.
class ScopedScissor {
public:
    explicit ScopedScissor(const PixelBox& box);
    ScopedScissor(const ScopedScissor&) = delete;
    ~ScopedScissor();

private:
    bool wasOn_;
    int previous_[4] = {};
};

} // namespace vosa::scene
