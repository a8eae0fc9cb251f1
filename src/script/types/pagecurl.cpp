#include "content/effects/pagecurl.h"

#include "script/types/shared.h"
#include "script/types/types.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <array>

namespace vosa::script::types {
namespace {

using content::Curl;
using content::PageCurl;
using content::Plane;
using content::PlaneData;

int newPageCurl(lua_State* state) {
    const Size size{luaL_checknumber(state, 1), luaL_checknumber(state, 2)};
    const int rows = lua::get<int>(state, 3);
    const int cols = lua::get<int>(state, 4);
    auto taken = chargePlane(state, rows, cols);
    auto plane = Plane::create(size, rows, cols);
    if (!plane)
        return pushMade(state, Result<PageCurl>(failure(plane)));
    return pushCharged(
        state, Result<PageCurl>(PageCurl(std::move(*plane), luaL_checknumber(state, 5), textureArgument(state, 6))),
        std::move(taken));
}

int curlPlane(lua_State* state) {
    lua::push(state, std::shared_ptr<Plane>(lua::ownerOf(state, 1), &lua::get<PageCurl>(state, 1).plane()));
    return 1;
}

int curlTexture(lua_State* state) {
    pushTextureName(state, lua::get<PageCurl>(state, 1).texture());
    return 1;
}

// The line that a draw turns the page at, as its arguments give it after the matrix and the flag.
std::optional<Curl> curlArgument(lua_State* state) {
    if (!lua_toboolean(state, 3))
        return std::nullopt;
    const auto pointAt = [state](int index) {
        return lua_istable(state, index) ? lua::get<Point>(state, index) : Point{};
    };
    return Curl{pointAt(4), pointAt(5)};
}

// The pixels of the viewport that a triangle may cover, as the matrix puts its corners there: all of them where a
// corner is at or behind the eye, or is no number.
double coveredPixels(const scene::Matrix& matrix, const std::array<const PlaneData*, 3>& corners, double width,
                     double height, double most) {
    std::array<glm::dvec2, 3> placed;
    for (std::size_t corner = 0; corner < 3; ++corner) {
        const glm::dvec4 clip = matrix * glm::dvec4(corners[corner]->x, corners[corner]->y, corners[corner]->z, 1);
        if (!(clip.w > 1e-9))
            return most;
        placed[corner] = {(clip.x / clip.w + 1) / 2 * width, (clip.y / clip.w + 1) / 2 * height};
    }
    const glm::dvec2 a = placed[1] - placed[0], b = placed[2] - placed[0];
    const double area = std::abs(a.x * b.y - a.y * b.x) / 2;
    const auto span = [&](int axis, double side) {
        const double low = std::min({placed[0][axis], placed[1][axis], placed[2][axis]});
        const double high = std::max({placed[0][axis], placed[1][axis], placed[2][axis]});
        return std::max(std::min(high, side) - std::max(low, 0.0), 0.0);
    };
    const double inside = std::min(area, span(0, width) * span(1, height));
    return inside >= 0 ? std::min(inside, most) : most;
}

// Drawing the page runs the app's program for each pixel that its triangles cover, which a package may make as large
// and as many over each other as it likes: spent before it is drawn, each triangle's pixels at the rate of a drawn
// pixel, and the bending of its vertices, once here and once to draw it.
std::int64_t curlDrawCost(lua_State* state) {
    const auto* page = static_cast<const PageCurl*>(lua::toObject(state, 1, lua::typeOf<PageCurl>));
    const auto* matrix = static_cast<const scene::Mat4*>(lua::toObject(state, 2, lua::typeOf<scene::Mat4>));
    if (!page || !matrix)
        return 0;
    Plane bent = page->plane();
    if (const auto curl = curlArgument(state))
        content::bend(bent, *curl, page->curlRadius);
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    const auto most = static_cast<double>(coverablePixels(state));
    const scene::Matrix wideMatrix = wide(*matrix);
    double pixels = 0;
    for (std::size_t corner = 0; corner + 3 <= bent.indexes.size(); corner += 3) {
        std::array<const PlaneData*, 3> corners{};
        bool kept = true;
        for (std::size_t at = 0; at < 3; ++at) {
            const std::uint16_t index = bent.indexes[corner + at];
            kept = kept && index < bent.coordinates.size();
            corners[at] = kept ? &bent.coordinates[index] : nullptr;
        }
        if (kept)
            pixels += coveredPixels(wideMatrix, corners, viewport[2], viewport[3], most);
    }
    const double cost = pixels * rates::kInstructionsPerDrawnPixel +
                        2.0 * static_cast<double>(bent.coordinates.size()) * rates::kInstructionsPerBentVertex;
    return static_cast<std::int64_t>(std::min(cost, 1e18));
}

void drawCurl(const PageCurl& page, const scene::Mat4& modelView, bool curl, std::optional<Point> pivot,
              std::optional<Point> normal) {
    page.draw(wide(modelView),
              curl ? std::optional<Curl>(Curl{pivot.value_or(Point{}), normal.value_or(Point{})}) : std::nullopt);
}

constexpr Member kPageCurl[] = {
    {"curlRadius", bound<valueOf<PageCurl, &PageCurl::curlRadius>>, kReads, kFree, kGet},
    {"curlRadius", bound<assignMember<PageCurl, &PageCurl::curlRadius>>, kOwn, kFree, kSet},
    {"plane", curlPlane, kReads, kFree, kGet},
    {"textureId", curlTexture, kReads, kFree, kGet},
    {"draw", bound<drawCurl>, kReads, Cost::fromArguments(curlDrawCost), kMethod},
};

constexpr Member kPageCurlModule[] = {{"new", newPageCurl, kReads, Cost::fromArguments(planeCost)}};

} // namespace

void declarePageCurlClass(lua_State* state) {
    declareClass<PageCurl>(state, "pagecurl", kPageCurl);
}

const Declaration kPageCurlModuleDeclaration{"pagecurl", Declaration::Of::module, kPageCurlModule};

} // namespace vosa::script::types
