#include "content/effects/pagecurl.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using content::Curl;
using content::PageCurl;
using content::Plane;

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
    {"draw", bound<drawCurl>, kReads, kFree, kMethod},
};

constexpr Member kPageCurlModule[] = {{"new", newPageCurl, kReads, Cost::fromArguments(planeCost)}};

} // namespace

void declarePageCurlClass(lua_State* state) {
    declareClass<PageCurl>(state, "pagecurl", kPageCurl);
}

const Declaration kPageCurlModuleDeclaration{"pagecurl", Declaration::Of::module, kPageCurlModule};

} // namespace vosa::script::types
