#include "scene/occlusion.h"

#include <GLES2/gl2.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace vosa::scene {
namespace {

// GL places a corner on a grid finer than this, and computes it in single precision, so a box is taken this much
// smaller where it covers, and this much larger where it is drawn.
constexpr double kSlack = 1.0 / 64;

// The unit quad of a quad's triangle strip.
constexpr std::array<glm::dvec4, 4> kUnitCorners{glm::dvec4{-1, -1, 0, 1}, glm::dvec4{1, -1, 0, 1},
                                                 glm::dvec4{-1, 1, 0, 1}, glm::dvec4{1, 1, 0, 1}};

struct WindowCorners {
    std::array<glm::dvec2, 4> at;
    double left() const { return std::min({at[0].x, at[1].x, at[2].x, at[3].x}); }
    double right() const { return std::max({at[0].x, at[1].x, at[2].x, at[3].x}); }
    double bottom() const { return std::min({at[0].y, at[1].y, at[2].y, at[3].y}); }
    double top() const { return std::max({at[0].y, at[1].y, at[2].y, at[3].y}); }
};

// Where the corners fall in the window, unless one lies at or behind the eye.
std::optional<WindowCorners> inWindow(const QuadCorners& quad, const PixelBox& viewport) {
    WindowCorners window;
    for (std::size_t i = 0; i < kUnitCorners.size(); ++i) {
        const glm::dvec4& clip = quad.corner[i];
        if (!(clip.w > 0))
            return std::nullopt;
        window.at[i] = {viewport.left + (clip.x / clip.w + 1) / 2 * (viewport.right - viewport.left),
                        viewport.bottom + (clip.y / clip.w + 1) / 2 * (viewport.top - viewport.bottom)};
    }
    return window;
}

PixelBox intersection(const PixelBox& a, const PixelBox& b) {
    return {std::max(a.left, b.left), std::max(a.bottom, b.bottom), std::min(a.right, b.right), std::min(a.top, b.top)};
}

bool nearly(double a, double b) {
    return std::abs(a - b) < kSlack;
}

// GL draws a pixel whose centre lies inside the triangle. This is the first pixel whose centre lies beyond the edge,
// one on it included, so the pixels from there to the far edge's are those with their centres inside.
int firstCentreAbove(double edge) {
    return static_cast<int>(std::clamp(std::ceil(edge - 0.5), -1e9, 1e9));
}

// Takes off the side of the box that the cover spans wholly, if it reaches that side. True if the box changed.
bool cut(PixelBox& box, const PixelBox& cover) {
    const PixelBox before = box;
    if (cover.left <= box.left && cover.right >= box.right) {
        if (cover.bottom <= box.bottom && cover.top > box.bottom)
            box.bottom = cover.top;
        if (cover.top >= box.top && cover.bottom < box.top)
            box.top = cover.bottom;
    }
    if (cover.bottom <= box.bottom && cover.top >= box.top) {
        if (cover.left <= box.left && cover.right > box.left)
            box.left = cover.right;
        if (cover.right >= box.right && cover.left < box.right)
            box.right = cover.left;
    }
    return box != before;
}

} // namespace

QuadCorners::QuadCorners(const Matrix& quadToClip) {
    for (std::size_t i = 0; i < kUnitCorners.size(); ++i)
        corner[i] = quadToClip * kUnitCorners[i];
}

bool QuadCorners::outsideClipSpace() const {
    const auto allBeyond = [this](auto beyond) { return std::all_of(std::begin(corner), std::end(corner), beyond); };
    return allBeyond([](const glm::dvec4& c) { return c.x > c.w; }) ||
           allBeyond([](const glm::dvec4& c) { return c.x < -c.w; }) ||
           allBeyond([](const glm::dvec4& c) { return c.y > c.w; }) ||
           allBeyond([](const glm::dvec4& c) { return c.y < -c.w; }) ||
           allBeyond([](const glm::dvec4& c) { return c.z > c.w; }) ||
           allBeyond([](const glm::dvec4& c) { return c.z < -c.w; });
}

Occlusion::WindowPass::WindowPass(Occlusion& occlusion) : occlusion_(occlusion) {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    occlusion_.pass_ = Pass{{viewport[0], viewport[1], viewport[0] + viewport[2], viewport[1] + viewport[3]}};
    occlusion_.covers_.clear();
}

Occlusion::WindowPass::~WindowPass() {
    occlusion_.pass_.reset();
    occlusion_.covers_.clear();
}

std::optional<PixelBox> Occlusion::coveredBy(const QuadCorners& quad, bool drawsBackside, const PixelBox& viewport) {
    const auto window = inWindow(quad, viewport);
    if (!window)
        return std::nullopt;
    const auto& at = window->at;
    const bool upright =
        nearly(at[0].y, at[1].y) && nearly(at[2].y, at[3].y) && nearly(at[0].x, at[2].x) && nearly(at[1].x, at[3].x);
    const bool quarterTurned =
        nearly(at[0].x, at[1].x) && nearly(at[2].x, at[3].x) && nearly(at[0].y, at[2].y) && nearly(at[1].y, at[3].y);
    if (!upright && !quarterTurned)
        return std::nullopt;
    // The front is counter-clockwise in the window, and the scene culls it: a node shows its back to the viewer.
    const glm::dvec2 across = at[1] - at[0];
    const glm::dvec2 up = at[2] - at[0];
    if (!drawsBackside && across.x * up.y - across.y * up.x >= 0)
        return std::nullopt;

    const PixelBox inner{firstCentreAbove(window->left() + kSlack), firstCentreAbove(window->bottom() + kSlack),
                         firstCentreAbove(window->right() - kSlack), firstCentreAbove(window->top() - kSlack)};
    const PixelBox covered = intersection(inner, viewport);
    if (covered.empty())
        return std::nullopt;
    return covered;
}

namespace {

PixelBox currentViewport() {
    GLint now[4] = {};
    glGetIntegerv(GL_VIEWPORT, now);
    return {now[0], now[1], now[0] + now[2], now[1] + now[3]};
}

} // namespace

double Occlusion::texelsPerPixel(const QuadCorners& quad, PixelSize texels) {
    const auto window = inWindow(quad, currentViewport());
    if (!window)
        return 0;
    // The rows run from the first corner to the second, the columns from the first to the third.
    const auto& at = window->at;
    const double across = glm::length(at[1] - at[0]);
    const double up = glm::length(at[2] - at[0]);
    const auto along = [](double texels, double pixels) {
        return pixels > 0 ? texels / pixels : std::numeric_limits<double>::infinity();
    };
    return std::max(along(texels.width, across), along(texels.height, up));
}

bool Occlusion::texelForPixel(const QuadCorners& quad, PixelSize texels) {
    const auto window = inWindow(quad, currentViewport());
    if (!window)
        return false;
    constexpr double kOnPixel = 1e-4;
    for (const glm::dvec2& corner : window->at) {
        if (std::abs(corner.x - std::round(corner.x)) > kOnPixel ||
            std::abs(corner.y - std::round(corner.y)) > kOnPixel)
            return false;
    }
    // The picture's rows run along the side from the first corner to the second, its columns along the side from the
    // first to the third. The corners lie on whole pixels, so their differences are whole numbers.
    const auto& at = window->at;
    const glm::dvec2 across = glm::round(at[1] - at[0]);
    const glm::dvec2 up = glm::round(at[2] - at[0]);
    if (glm::round(at[3] - at[0]) != across + up)
        return false;
    const double width = texels.width;
    const double height = texels.height;
    const bool upright = across.y == 0 && up.x == 0 && std::abs(across.x) == width && std::abs(up.y) == height;
    const bool quarterTurned = across.x == 0 && up.y == 0 && std::abs(across.y) == width && std::abs(up.x) == height;
    return upright || quarterTurned;
}

bool Occlusion::drawingIntoTheWindow() const {
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    if (framebuffer != 0 || glIsEnabled(GL_SCISSOR_TEST))
        return false;
    GLint now[4] = {};
    glGetIntegerv(GL_VIEWPORT, now);
    return PixelBox{now[0], now[1], now[0] + now[2], now[1] + now[3]} == viewport();
}

Occlusion::Visible Occlusion::visiblePart(const QuadCorners& quad) {
    if (quad.outsideClipSpace())
        return leaveOut(&Saved::outside);
    if (covers_.empty() || !collecting() || !drawingIntoTheWindow())
        return {};
    const auto window = inWindow(quad, viewport());
    if (!window)
        return {};

    const PixelBox whole{firstCentreAbove(window->left() - kSlack), firstCentreAbove(window->bottom() - kSlack),
                         firstCentreAbove(window->right() + kSlack), firstCentreAbove(window->top() + kSlack)};
    PixelBox box = intersection(whole, viewport());
    // A cut can bring the box within reach of a cover that it passed before.
    for (bool changed = true; changed && !box.empty();) {
        changed = false;
        for (const Cover& cover : covers_) {
            if (cover.box.contains(box))
                return leaveOut(&Saved::covered);
            changed = cut(box, cover.box) || changed;
        }
    }
    if (box.empty())
        return leaveOut(&Saved::covered);
    if (box == intersection(whole, viewport()))
        return {};
    ++saved_.cut;
    return {.within = box};
}

void Occlusion::reach(const Node& child) {
    if (!covers_.empty() && covers_.back().by == &child)
        covers_.pop_back();
}

ScopedScissor::ScopedScissor(const PixelBox& box) : wasOn_(glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE) {
    glGetIntegerv(GL_SCISSOR_BOX, previous_);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.left, box.bottom, box.right - box.left, box.top - box.bottom);
}

ScopedScissor::~ScopedScissor() {
    glScissor(previous_[0], previous_[1], previous_[2], previous_[3]);
    if (!wasOn_)
        glDisable(GL_SCISSOR_TEST);
}

} // namespace vosa::scene
