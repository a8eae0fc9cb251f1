#include "base/rates.h"
#include "base/resource_account.h"
#include "base/utf8.h"
#include "host/fonts.h"
#include "host/html.h"
#include "lua/state.h"
#include "scene/circle.h"
#include "scene/fbo_object.h"
#include "scene/focusable.h"
#include "scene/image.h"
#include "scene/label.h"
#include "scene/masked_fbo_object.h"
#include "scene/rectangle.h"
#include "scene/scene.h"
#include "scene/text/text_renderer.h"
#include "script/binding.h"

#include <cmath>
#include <vector>

namespace vosa::script {
namespace {

using namespace scene;

// A size from two optional arguments, the screen's by default.
Size sizeArgument(lua_State* state, int index) {
    return {luaL_optnumber(state, index, screenWidth()), luaL_optnumber(state, index + 1, screenHeight())};
}

// The size of a layer, whose sides become a texture's: each a number of pixels from 0 to the largest that a texture may
// have. A fraction is cut off when the texture is made. It is refused where it is given: to `new`, to `resize`, or to
// a side of the layer's `size`.
using rates::kLargestLayerSide;

bool isLayerSide(double side) {
    return side >= 0 && side <= kLargestLayerSide;
}

std::string notALayerSide(double side) {
    return fmt::format("out of range: {} is not a side from 0 to {}", side, kLargestLayerSide);
}

Size layerSizeArgument(lua_State* state, int index) {
    const Size size = sizeArgument(state, index);
    for (const auto& [side, at] : {std::pair{size.width, index}, {size.height, index + 1}}) {
        if (!isLayerSide(side))
            luaL_argerror(state, at, notALayerSide(side).c_str());
    }
    return size;
}

// A side of a node's size record, which for a layer is a side of its texture. The record's owner is the node whose size
// it is.
template <Property SizeProperty::*side>
void setSide(SizeProperty& size, double value) {
    const auto& node = static_cast<const Node&>((size.*side).owner());
    if (dynamic_cast<const FboObject*>(&node) && !isLayerSide(value))
        throw lua::Error(notALayerSide(value));
    size.*side = value;
}

constexpr const char* kLongIdentifier = "an identifier may have at most 65536 bytes";

// A circle's name as a package gives it, held to a name's length before it is copied: the circle copies it again into
// the name of its picture.
std::string identifierText(lua_State* state, int index) {
    std::size_t length = 0;
    const char* text = luaL_checklstring(state, index, &length);
    lua::require(length <= rates::kLongestIdentifier, kLongIdentifier);
    return {text, length};
}

std::string identifierArgument(lua_State* state, int index, const char* otherwise) {
    return luaL_optstring(state, index, otherwise);
}

// The shader form of a node's matrix.
Mat4 glCopy(const Matrix& matrix) {
    return Mat4(matrix);
}

// The node's own list of children, which a script edits as it would a table of them, with `table.remove`,
// `table.insert`, indexing and `#`. A child taken out that way is not told, and goes when nothing holds it.
struct ChildList {
    std::shared_ptr<Node> node;
};

// A node given as a child, its type checked before its owner is looked up.
std::shared_ptr<Node> childArgument(lua_State* state, int index) {
    lua::get<Node>(state, index);
    return lua::get<std::shared_ptr<Node>>(state, index);
}

// A key of the list as a table has it: a number with no fraction is that whole number, and any other key is none.
lua_Integer positionKey(lua_State* state, int index) {
    int whole = 0;
    const lua_Integer position = lua_type(state, index) == LUA_TNUMBER ? lua_tointegerx(state, index, &whole) : 0;
    return whole ? position : 0;
}

// The child at a position counted from 1, or nil.
int childAt(lua_State* state) {
    const Node& node = *lua::get<ChildList>(state, 1).node;
    const lua_Integer position = positionKey(state, 2);
    if (position < 1 || position > static_cast<lua_Integer>(node.children().size()))
        return lua_pushnil(state), 1;
    lua::push(state, node.children()[static_cast<std::size_t>(position) - 1]);
    return 1;
}

// A node may go at a position of the list or just after its end, and nil takes out the last one, so that the list has
// no holes. Nil anywhere beyond the list changes nothing, as in a table.
int setChildAt(lua_State* state) {
    Node& node = *lua::get<ChildList>(state, 1).node;
    const auto count = static_cast<lua_Integer>(node.children().size());
    if (lua_isnil(state, 3)) {
        const lua_Integer position = positionKey(state, 2);
        lua::require(position < 1 || position >= count, "only the last child may be set to nil");
        if (count > 0 && position == count) {
            checkPlacement(state, node, *node.children().back(), Change::takeOff);
            node.detachAt(static_cast<std::size_t>(count) - 1);
        }
        return 0;
    }
    const auto position = lua::checked<lua_Integer>(state, 2, {1, count + 1});
    const auto child = childArgument(state, 3);
    checkPlacement(state, node, *child);
    if (position <= count)
        checkPlacement(state, node, *node.children()[static_cast<std::size_t>(position) - 1], Change::takeOff);
    node.setChild(static_cast<std::size_t>(position) - 1, child);
    return 0;
}

int childCount(lua_State* state) {
    lua_pushinteger(state, static_cast<lua_Integer>(lua::get<ChildList>(state, 1).node->children().size()));
    return 1;
}

int nextChild(lua_State* state) {
    const lua_Integer position = luaL_optinteger(state, 2, 0) + 1;
    lua_pushinteger(state, position);
    lua_pushinteger(state, position);
    childAt(state);
    if (lua_isnil(state, -1))
        return 1;
    lua_replace(state, -2);
    return 2;
}

constexpr Member kNextChild = {"next", nextChild, Access::reads, kFree, Kind::handedOut};

int childPairs(lua_State* state) {
    pushDeclared(state, kNextChild);
    lua_pushvalue(state, 1);
    lua_pushinteger(state, 0);
    return 3;
}

int children(lua_State* state) {
    lua::push(state, ChildList{lua::get<Node>(state, 1).shared()});
    return 1;
}

// Giving it a list, as a rule an empty one, drops every child at once and takes the list's nodes in their place.
int setChildren(lua_State* state) {
    Node& node = lua::get<Node>(state, 1);
    std::vector<std::shared_ptr<Node>> given;
    if (const auto* list = static_cast<ChildList*>(lua::toObject(state, 2, lua::typeOf<ChildList>))) {
        given = list->node->children();
    } else {
        luaL_checktype(state, 2, LUA_TTABLE);
        for (lua_Integer position = 1; lua_rawgeti(state, 2, position) != LUA_TNIL; ++position) {
            given.push_back(childArgument(state, -1));
            lua_pop(state, 1);
        }
    }
    for (const auto& child : given)
        checkPlacement(state, node, *child);
    for (const auto& child : node.children())
        checkPlacement(state, node, *child, Change::takeOff);
    node.detachChildren();
    for (auto& child : given)
        node.setChild(node.children().size(), std::move(child));
    return 0;
}

int add(lua_State* state) {
    Node& parent = lua::get<Node>(state, 1);
    const auto child = lua::get<std::shared_ptr<Node>>(state, 2);
    lua::require(child != nullptr, "a node is needed");
    checkPlacement(state, parent.childHolder(), *child);
    // A replacement of `add` may call on this.
    parent.attach(child, childIndexArgument(state, 3, parent));
    lua::push(state, child);
    return 1;
}

// A camera goes to a script as a record that it may read and hand back to a node, never change: nodes share it.
std::shared_ptr<Camera> cameraRecord(const std::shared_ptr<const Camera>& camera) {
    return std::const_pointer_cast<Camera>(camera);
}

std::shared_ptr<const Camera> given(std::shared_ptr<Camera> camera) {
    lua::require(camera != nullptr, "a camera is needed");
    return camera;
}

// The input that a package may give any node, as a finger, a key or the app's own code would. On a node of the app's,
// its rows run as the app (`Access::runsAsApp`).
template <void (Node::*pinch)(const Pinch&)>
void pinchOperation(Node& node, double x, double y, double distance, double angle) {
    (node.*pinch)({{x, y}, distance, angle});
}

template <void (Node::*touch)(Point)>
void touchOperation(Node& node, double x, double y) {
    (node.*touch)({x, y});
}

bool swipe(Node& node, Point direction) {
    return node.swipe(direction);
}

// A key as the host gives it: a record of its `code` and the `text` that it typed.
int keydown(lua_State* state) {
    Node& node = lua::get<Node>(state, 1);
    luaL_checktype(state, 2, LUA_TTABLE);
    lua_getfield(state, 2, "code");
    lua_getfield(state, 2, "text");
    const host::KeyEvent key{lua::checked<int>(state, -2), luaL_optstring(state, -1, "")};
    node.keydown(key);
    return 0;
}

template <void (Node::*operation)()>
void nodeOperation(Node& node) {
    (node.*operation)();
}

void setCamera(Node& node, std::shared_ptr<Camera> camera) {
    node.setCamera(given(camera));
}

void updateCamera(Node& node, std::shared_ptr<Camera> camera) {
    node.updateCamera(given(camera));
}

std::shared_ptr<Camera> getCamera(const Node& node) {
    return cameraRecord(node.getCamera());
}

void removeSelf(Node& node) {
    node.removeSelf();
}

void unload(Node& node) {
    node.unload();
}

void printObjectTree(const Node& node) {
    node.printObjectTree();
}

template <double (Node::*geometry)() const>
double ownGeometry(const Node& node) {
    return (node.*geometry)();
}

const std::string& identifier(const Node& node) {
    return node.identifier;
}

// A node pays for its name, also when it is renamed, which is held to a name's length.
void rename(Node& node, std::string identifier) {
    lua::require(identifier.size() <= rates::kLongestIdentifier, kLongIdentifier);
    node.rename(std::move(identifier));
}

std::shared_ptr<Node> parentOf(const Node& node) {
    return node.parent() ? node.parent()->shared() : nullptr;
}

// `show` and `hide` take milliseconds and a function to call at the end.
template <void (Node::*fade)(Duration, Callback<void()>)>
int fadeNode(lua_State* state) {
    Node& node = lua::get<Node>(state, 1);
    const Duration time = lua_isnoneornil(state, 2) ? Duration(0) : lua::checkDuration(state, 2);
    Callback<void()> completed;
    if (!lua_isnoneornil(state, 3))
        completed = methodCall<Node, void>(node, lua::Value(state, 3), "completion");
    (node.*fade)(time, std::move(completed));
    return 0;
}

// The plain number that a node's timers tween, 0 until a script writes it.
int timervalue(lua_State* state) {
    detail::readHook(state, "timervalue");
    if (lua_isnil(state, -1))
        lua_pushinteger(state, 0);
    return 1;
}

int setTimervalue(lua_State* state) {
    detail::keepHook(state, "timervalue");
    return 0;
}

std::string labelText(lua_State* state, int index, double size, const host::Font& font);
std::string_view textAt(lua_State* state, int index);
std::int64_t lineCost(std::string_view text, double size);
int labelColor(lua_State* state);
int setLabelColor(lua_State* state);

// The geometry as a package sees it. Each operation that is defined through others asks them as the package would
// call them, so that a function that it put in the place of `x` or `width` on a node counts in that node's `right`,
// `absolutex` and `hit`, and one in the place of `absolutex` on a parent counts in its children's.

// Calls the operation by its name with the arguments, if the package replaced it on the node: the result is on top.
bool callReplacement(lua_State* state, Node& node, const char* name, std::initializer_list<double> arguments) {
    pushNodeFields(state, node);
    if (lua_istable(state, -1)) {
        lua_pushstring(state, name);
        if (lua_rawget(state, -2) == LUA_TFUNCTION) {
            lua_pushvalue(state, -3);
            for (const double argument : arguments)
                lua::pushNumber(state, argument);
            lua_call(state, 1 + static_cast<int>(arguments.size()), 1);
            lua_replace(state, -3);
            lua_pop(state, 1);
            return true;
        }
        lua_pop(state, 1);
    }
    lua_pop(state, 2);
    return false;
}

template <class Own>
double askNumber(lua_State* state, Node& node, const char* name, Own own) {
    if (!callReplacement(state, node, name, {}))
        return own();
    if (!lua_isnumber(state, -1))
        luaL_error(state, "the replaced '%s' gave no number", name);
    const double value = lua_tonumber(state, -1);
    lua_pop(state, 1);
    return value;
}

double askX(lua_State* state, Node& node) {
    return askNumber(state, node, "x", [&] { return node.x(); });
}
double askY(lua_State* state, Node& node) {
    return askNumber(state, node, "y", [&] { return node.y(); });
}
double askWidth(lua_State* state, Node& node) {
    return askNumber(state, node, "width", [&] { return node.width(); });
}
double askHeight(lua_State* state, Node& node) {
    return askNumber(state, node, "height", [&] { return node.height(); });
}

// An operation that multiplies or adds up the node's own value and its parent's, `above` above a root.
using Chain = double (*)(lua_State*, Node&);
double askChain(lua_State* state, Node& node, const char* name, Chain own) {
    return askNumber(state, node, name, [&] { return own(state, node); });
}
double parentsChain(lua_State* state, Node& node, const char* name, Chain own, double above) {
    return node.parent() ? askChain(state, *node.parent(), name, own) : above;
}

double chainedAbsolutex(lua_State* state, Node& node) {
    return askX(state, node) + parentsChain(state, node, "absolutex", chainedAbsolutex, 0);
}
double chainedAbsolutey(lua_State* state, Node& node) {
    return askY(state, node) + parentsChain(state, node, "absolutey", chainedAbsolutey, 0);
}
double chainedAbsolutescalex(lua_State* state, Node& node) {
    return node.scale.x * parentsChain(state, node, "absolutescalex", chainedAbsolutescalex, 1);
}
double chainedAbsolutescaley(lua_State* state, Node& node) {
    return node.scale.y * parentsChain(state, node, "absolutescaley", chainedAbsolutescaley, 1);
}
double chainedAbsolutealpha(lua_State* state, Node& node) {
    return node.alpha * parentsChain(state, node, "absolutealpha", chainedAbsolutealpha, 1);
}

bool askedHit(lua_State* state, Node& node, Point relative) {
    return std::abs(relative.x) <= askWidth(state, node) / 2 && std::abs(relative.y) <= askHeight(state, node) / 2;
}

template <double (*geometry)(lua_State*, Node&)>
int geometryOperation(lua_State* state) {
    lua::pushNumber(state, geometry(state, lua::get<Node>(state, 1)));
    return 1;
}

double askedLeft(lua_State* state, Node& node) {
    return node.position.x - askWidth(state, node) / 2;
}
double askedRight(lua_State* state, Node& node) {
    return node.position.x + askWidth(state, node) / 2;
}
double askedTop(lua_State* state, Node& node) {
    return node.position.y - askHeight(state, node) / 2;
}
double askedBottom(lua_State* state, Node& node) {
    return node.position.y + askHeight(state, node) / 2;
}

int hit(lua_State* state) {
    Node& node = lua::get<Node>(state, 1);
    lua_pushboolean(state, askedHit(state, node, {luaL_checknumber(state, 2), luaL_checknumber(state, 3)}));
    return 1;
}

int absolutehit(lua_State* state) {
    Node& node = lua::get<Node>(state, 1);
    const Point relative{luaL_checknumber(state, 2) - askChain(state, node, "absolutex", chainedAbsolutex),
                         luaL_checknumber(state, 3) - askChain(state, node, "absolutey", chainedAbsolutey)};
    if (callReplacement(state, node, "hit", {relative.x, relative.y})) {
        lua_pushboolean(state, lua_toboolean(state, -1));
        return 1;
    }
    lua_pushboolean(state, askedHit(state, node, relative));
    return 1;
}

Mat4 projectionMat4(const Node& node) {
    return glCopy(node.camera().projectionMatrix);
}
Mat4 viewMat4(const Node& node) {
    return glCopy(node.viewMatrix());
}
Mat4 modelMat4(const Node& node) {
    return glCopy(node.modelMatrix());
}
Mat4 quadModelMat4(const Quad& quad) {
    return glCopy(quad.quadModelMatrix());
}

double cameraNear(const Camera& camera) {
    return camera.near;
}
double cameraFar(const Camera& camera) {
    return camera.far;
}
double cameraWidth(const Camera& camera) {
    return camera.size.width;
}
double cameraHeight(const Camera& camera) {
    return camera.size.height;
}
double translateScale(const Camera& camera) {
    return camera.translateScale;
}
// As `matrix2` makes them, which is how a script builds a camera's matrices.
int projectionMatrix(lua_State* state) {
    pushMatrixRecord(state, lua::get<Camera>(state, 1).projectionMatrix);
    return 1;
}
int viewMatrix(lua_State* state) {
    pushMatrixRecord(state, lua::get<Camera>(state, 1).viewMatrix);
    return 1;
}

double sizeWidth(SizeProperty& record) {
    return record.width.get();
}
double sizeHeight(SizeProperty& record) {
    return record.height.get();
}

std::int64_t settextCost(lua_State* state) {
    const auto* label = static_cast<const Label*>(lua::toObject(state, 1, lua::typeOf<Label>));
    return label ? lineCost(textAt(state, 2), label->givenFontsize()) : 0;
}

// Nil renders the text that it has once more.
int settext(lua_State* state) {
    auto& shown = lua::get<Label>(state, 1);
    shown.settext(lua_isnoneornil(state, 2) ? shown.text() : labelText(state, 2, shown.givenFontsize(), shown.font()));
    return 0;
}

void bypassFbo(FboObject& layer, bool bypass) {
    layer.bypassFbo(bypass);
}
int resizeLayer(lua_State* state) {
    const Size size = layerSizeArgument(state, 2);
    lua::get<FboObject>(state, 1).resize(size.width, size.height);
    return 0;
}
double updateInterval(const FboObject& layer) {
    return static_cast<double>(layer.updateInterval.count());
}
int setUpdateInterval(lua_State* state) {
    lua::get<FboObject>(state, 1).updateInterval = lua::checkDuration(state, 2);
    return 0;
}
std::shared_ptr<Node> objectContainer(const FboObject& layer) {
    return layer.objectContainer().shared();
}
int maskTextureId(lua_State* state) {
    pushTextureName(state, lua::get<MaskedFboObject>(state, 1).mask());
    return 1;
}

GLuint textureName(const Texture& texture) {
    return texture.name();
}
double textureWidth(const Texture& texture) {
    return texture.size().width;
}
double textureHeight(const Texture& texture) {
    return texture.size().height;
}
bool sameFont(const host::Font& a, const host::Font& b) {
    return a == b;
}
int fontEquality(lua_State* state) {
    using FontHandle = lua::Stack<host::Font>;
    lua::push(state, FontHandle::is(state, 1) && FontHandle::is(state, 2) &&
                         sameFont(lua::get<host::Font>(state, 1), lua::get<host::Font>(state, 2)));
    return 1;
}
void renderToBitmap(const host::Picture& picture, host::Bitmap& bitmap, double x, double y) {
    picture.renderToBitmap(bitmap, x, y);
}

void stealPointers(Scene& scene, Node& node) {
    scene.stealPointers(node);
}
std::shared_ptr<Node> getpointerStealer(const Scene& scene) {
    Node* stealer = scene.getpointerStealer();
    return stealer ? stealer->shared() : nullptr;
}
// A list of the open scenes, the first at 1, as a script counts.
int scenestack(lua_State* state) {
    const auto& scenes = lua::get<Scene>(state, 1).scenestack();
    lua_createtable(state, static_cast<int>(scenes.size()), 0);
    for (std::size_t index = 0; index < scenes.size(); ++index) {
        lua::push(state, scenes[index]);
        lua_rawseti(state, -2, static_cast<lua_Integer>(index) + 1);
    }
    return 1;
}
std::shared_ptr<Camera> sceneCamera(const Scene& scene) {
    return cameraRecord(scene.camera);
}

using Slots = Node::Replacements;

constexpr Member kChildList[] = {
    {"__index", childAt, kReads, kFree, kMeta},
    {"__newindex", setChildAt, Access::places, kSized, kMeta},
    {"__len", childCount, kReads, kFree, kMeta},
    {.name = "__pairs",
     .function = childPairs,
     .access = kReads,
     .cost = kFree,
     .kind = kMeta,
     .handsOut = &kNextChild},
};

constexpr Member kCamera[] = {
    {"near", bound<cameraNear>, kReads, kFree, kGet},
    {"far", bound<cameraFar>, kReads, kFree, kGet},
    {"width", bound<cameraWidth>, kReads, kFree, kGet},
    {"height", bound<cameraHeight>, kReads, kFree, kGet},
    {"translateScale", bound<translateScale>, kReads, kFree, kGet},
    {"projectionMatrix", projectionMatrix, kReads, kFree, kGet},
    {"viewMatrix", viewMatrix, kReads, kFree, kGet},
};

// A record of a node that the package did not make is frozen as it is read, and refuses every change.
constexpr Member kAxes[] = {
    {"x", bound<numberOf<AxesProperty, &AxesProperty::x>>, kReads, kFree, kGet},
    {"x", bound<setNumberOf<AxesProperty, &AxesProperty::x>>, kOwn, kFree, kSet},
    {"y", bound<numberOf<AxesProperty, &AxesProperty::y>>, kReads, kFree, kGet},
    {"y", bound<setNumberOf<AxesProperty, &AxesProperty::y>>, kOwn, kFree, kSet},
    {"z", bound<numberOf<AxesProperty, &AxesProperty::z>>, kReads, kFree, kGet},
    {"z", bound<setNumberOf<AxesProperty, &AxesProperty::z>>, kOwn, kFree, kSet},
};

constexpr Member kSize[] = {
    {"width", bound<sizeWidth>, kReads, kFree, kGet},
    {"width", bound<setSide<&SizeProperty::width>>, kOwn, kFree, kSet},
    {"height", bound<sizeHeight>, kReads, kFree, kGet},
    {"height", bound<setSide<&SizeProperty::height>>, kOwn, kFree, kSet},
};

// A package may read every node, give any input, set any callback and replace any operation, and hang its own nodes
// on any; it changes only its own.
constexpr Member kNode[] = {
    {"identifier", bound<identifier>, kReads, kFree, kGet},
    {"identifier", bound<rename>, kOwn, kFree, kSet},
    {"position", recordOf<Node, &Node::position>, kReads, kFree, kGet},
    {"position", bound<assignMember<Node, &Node::position>>, kOwn, kFree, kSet},
    {"rotate", recordOf<Node, &Node::rotate>, kReads, kFree, kGet},
    {"rotate", bound<assignMember<Node, &Node::rotate>>, kOwn, kFree, kSet},
    {"scale", recordOf<Node, &Node::scale>, kReads, kFree, kGet},
    {"scale", bound<assignMember<Node, &Node::scale>>, kOwn, kFree, kSet},
    {"size", recordOf<Node, &Node::size>, kReads, kFree, kGet},
    {"size", bound<assignMember<Node, &Node::size>>, kOwn, kFree, kSet},
    {"anim", recordOf<Node, &Node::anim>, kReads, kFree, kGet},
    {"anim", bound<assignMember<Node, &Node::anim>>, kOwn, kFree, kSet},
    {"children", children, kReads, kFree, kGet},
    {"children", setChildren, Access::places, kSized, kSet},
    {"parent", bound<parentOf>, kReads, kFree, kGet},
    {"timervalue", timervalue, kReads, kFree, kGet},
    {"timervalue", setTimervalue, kHooks, kFree, kSet},
    {"projectionMat4", bound<projectionMat4>, kReads, kFree, kGet},
    {"viewMat4", bound<viewMat4>, kReads, kFree, kGet},
    {"modelMat4", bound<modelMat4>, kReads, kFree, kGet},
    {"alpha", bound<numberOf<Node, &Node::alpha>>, kReads, kFree, kGet},
    {"alpha", bound<setNumberOf<Node, &Node::alpha>>, kOwn, kFree, kSet},
    {"active", bound<valueOf<Node, &Node::active>>, kReads, kFree, kGet},
    {"active", bound<assignMember<Node, &Node::active>>, kOwn, kFree, kSet},
    {"visible", bound<valueOf<Node, &Node::visible>>, kReads, kFree, kGet},
    {"visible", bound<assignMember<Node, &Node::visible>>, kOwn, kFree, kSet},
    {"blend", bound<valueOf<Node, &Node::blend>>, kReads, kFree, kGet},
    {"blend", bound<assignMember<Node, &Node::blend>>, kOwn, kFree, kSet},
    {"drawBackside", bound<valueOf<Node, &Node::drawBackside>>, kReads, kFree, kGet},
    {"drawBackside", bound<assignMember<Node, &Node::drawBackside>>, kOwn, kFree, kSet},
    {"reverseDrawOrder", bound<valueOf<Node, &Node::reverseDrawOrder>>, kReads, kFree, kGet},
    {"reverseDrawOrder", bound<assignMember<Node, &Node::reverseDrawOrder>>, kOwn, kFree, kSet},
    {"masterSteal", bound<valueOf<Node, &Node::masterSteal>>, kReads, kFree, kGet},
    {"masterSteal", bound<assignMember<Node, &Node::masterSteal>>, kOwn, kFree, kSet},

    {"add", add, Access::places, kSized, kMethod},
    {"removeSelf", bound<removeSelf>, kOwn, kFree, kMethod, Change::remove},
    {"unload", bound<unload>, kOwn, kFree, kMethod, Change::unload},
    {"getCamera", bound<getCamera>, kReads, kFree, kMethod},
    {"setCamera", bound<setCamera>, kOwn, kFree, kMethod},
    {"updateCamera", bound<updateCamera>, kOwn, kFree, kMethod},
    {"hit", hit, kReads, kFree, kMethod},
    {"absolutehit", absolutehit, kReads, kFree, kMethod},
    {"depth", bound<&Node::depth>, kReads, kFree, kMethod},
    {"press", bound<touchOperation<&Node::press>>, kAsApp, kFree, kMethod},
    {"drag", bound<touchOperation<&Node::drag>>, kAsApp, kFree, kMethod},
    {"release", bound<touchOperation<&Node::release>>, kAsApp, kFree, kMethod},
    {"pinchpress", bound<pinchOperation<&Node::pinchpress>>, kAsApp, kFree, kMethod},
    {"pinchdrag", bound<pinchOperation<&Node::pinchdrag>>, kAsApp, kFree, kMethod},
    {"pinchrelease", bound<pinchOperation<&Node::pinchrelease>>, kAsApp, kFree, kMethod},
    {"swipe", bound<swipe>, kAsApp, kFree, kMethod},
    {"keydown", keydown, kAsApp, kFree, kMethod},
    {"back", bound<&Node::back>, kAsApp, kFree, kMethod},
    {"resetpress", bound<nodeOperation<&Node::resetpress>>, kAsApp, kFree, kMethod},
    {"pause", bound<nodeOperation<&Node::pause>>, kOwn, kFree, kMethod},
    {"resume", bound<nodeOperation<&Node::resume>>, kOwn, kFree, kMethod},
    {"activate", bound<nodeOperation<&Node::activate>>, kOwn, kFree, kMethod},
    {"deactivate", bound<nodeOperation<&Node::deactivate>>, kOwn, kFree, kMethod},
    {"show", fadeNode<&Node::show>, kOwn, kFree, kMethod},
    {"hide", fadeNode<&Node::hide>, kOwn, kFree, kMethod},
    {"moveTo", bound<&Node::moveTo>, kOwn, kFree, kMethod},
    {"resize", bound<&Node::resize>, kOwn, kFree, kMethod},
    {"setScale", bound<&Node::setScale>, kOwn, kFree, kMethod},
    {"printObjectTree", bound<printObjectTree>, kReads, kFree, kMethod},
    {"x", bound<ownGeometry<&Node::x>>, kReads, kFree, kMethod},
    {"y", bound<ownGeometry<&Node::y>>, kReads, kFree, kMethod},
    {"width", bound<ownGeometry<&Node::width>>, kReads, kFree, kMethod},
    {"height", bound<ownGeometry<&Node::height>>, kReads, kFree, kMethod},
    {"top", geometryOperation<askedTop>, kReads, kFree, kMethod},
    {"bottom", geometryOperation<askedBottom>, kReads, kFree, kMethod},
    {"left", geometryOperation<askedLeft>, kReads, kFree, kMethod},
    {"right", geometryOperation<askedRight>, kReads, kFree, kMethod},
    {"absolutex", geometryOperation<chainedAbsolutex>, kReads, kFree, kMethod},
    {"absolutey", geometryOperation<chainedAbsolutey>, kReads, kFree, kMethod},
    {"absolutescalex", geometryOperation<chainedAbsolutescalex>, kReads, kFree, kMethod},
    {"absolutescaley", geometryOperation<chainedAbsolutescaley>, kReads, kFree, kMethod},
    {"absolutealpha", geometryOperation<chainedAbsolutealpha>, kReads, kFree, kMethod},

    // The callbacks, which a script reads back as it set them.
    {"relativePress", hookOf, kReads, kFree, kGet},
    {"relativePress", setHookOf<Node, &Node::relativePress>, kHooks, kFree, kSet},
    {"relativeDrag", hookOf, kReads, kFree, kGet},
    {"relativeDrag", setHookOf<Node, &Node::relativeDrag>, kHooks, kFree, kSet},
    {"relativeRelease", hookOf, kReads, kFree, kGet},
    {"relativeRelease", setHookOf<Node, &Node::relativeRelease>, kHooks, kFree, kSet},
    {"absolutePress", hookOf, kReads, kFree, kGet},
    {"absolutePress", setHookOf<Node, &Node::absolutePress>, kHooks, kFree, kSet},
    {"absoluteDrag", hookOf, kReads, kFree, kGet},
    {"absoluteDrag", setHookOf<Node, &Node::absoluteDrag>, kHooks, kFree, kSet},
    {"absoluteRelease", hookOf, kReads, kFree, kGet},
    {"absoluteRelease", setHookOf<Node, &Node::absoluteRelease>, kHooks, kFree, kSet},
    {"postPause", hookOf, kReads, kFree, kGet},
    {"postPause", setHookOf<Node, &Node::postPause>, kHooks, kFree, kSet},
    {"postResume", hookOf, kReads, kFree, kGet},
    {"postResume", setHookOf<Node, &Node::postResume>, kHooks, kFree, kSet},
    {"postActivate", hookOf, kReads, kFree, kGet},
    {"postActivate", setHookOf<Node, &Node::postActivate>, kHooks, kFree, kSet},
    {"postDeactivate", hookOf, kReads, kFree, kGet},
    {"postDeactivate", setHookOf<Node, &Node::postDeactivate>, kHooks, kFree, kSet},
    {"preStep", hookOf, kReads, kFree, kGet},
    {"preStep", setHookOf<Node, &Node::preStep>, kHooks, kFree, kSet},
    {"postStep", hookOf, kReads, kFree, kGet},
    {"postStep", setHookOf<Node, &Node::postStep>, kHooks, kFree, kSet},
    {"pointerReset", hookOf, kReads, kFree, kGet},
    {"pointerReset", setHookOf<Node, &Node::pointerReset>, kHooks, kFree, kSet},
    {"preUpdate", hookOf, kReads, kFree, kGet},
    {"preUpdate", setDrawHookOf<Node, &Node::preUpdate>, kHooks, kFree, kSet},
    {"postUpdate", hookOf, kReads, kFree, kGet},
    {"postUpdate", setDrawHookOf<Node, &Node::postUpdate>, kHooks, kFree, kSet},
    {"preDraw", hookOf, kReads, kFree, kGet},
    {"preDraw", setDrawHookOf<Node, &Node::preDraw>, kHooks, kFree, kSet},
    {"postDraw", hookOf, kReads, kFree, kGet},
    {"postDraw", setDrawHookOf<Node, &Node::postDraw>, kHooks, kFree, kSet},
    // A script's `unload` runs when the node is unloaded, after what the class itself lets go of.
    {"unload", setHookOf<Node, &Node::onUnload>, kHooks, kFree, kSet},
    {"swipeLeft", hookOf, kReads, kFree, kGet},
    {"swipeLeft", setHookOf<Node, &Node::swipeLeft>, kHooks, kFree, kSet},
    {"swipeRight", hookOf, kReads, kFree, kGet},
    {"swipeRight", setHookOf<Node, &Node::swipeRight>, kHooks, kFree, kSet},
    {"swipeUp", hookOf, kReads, kFree, kGet},
    {"swipeUp", setHookOf<Node, &Node::swipeUp>, kHooks, kFree, kSet},
    {"swipeDown", hookOf, kReads, kFree, kGet},
    {"swipeDown", setHookOf<Node, &Node::swipeDown>, kHooks, kFree, kSet},
    {"preSwipe", hookOf, kReads, kFree, kGet},
    {"preSwipe", setHookOf<Node, &Node::preSwipe, Direction>, kHooks, kFree, kSet},
    {"keyPressed", hookOf, kReads, kFree, kGet},
    {"keyPressed", setHookOf<Node, &Node::keyPressed>, kHooks, kFree, kSet},
    {"step", hookOf, kReads, kFree, kGet},
    {"step", setHookOf<Node, &Node::step>, kHooks, kFree, kSet},
    {"fbostep", hookOf, kReads, kFree, kGet},
    {"fbostep", setHookOf<Node, &Node::fbostep>, kHooks, kFree, kSet},
    {"backPressed", hookOf, kReads, kFree, kGet},
    {"backPressed", setHookOf<Node, &Node::backPressed>, kHooks, kFree, kSet},
    {"pinchrelativePress", hookOf, kReads, kFree, kGet},
    {"pinchrelativePress", setHookOf<Node, &Node::pinchrelativePress>, kHooks, kFree, kSet},
    {"pinchrelativeDrag", hookOf, kReads, kFree, kGet},
    {"pinchrelativeDrag", setHookOf<Node, &Node::pinchrelativeDrag>, kHooks, kFree, kSet},
    {"pinchrelativeRelease", hookOf, kReads, kFree, kGet},
    {"pinchrelativeRelease", setHookOf<Node, &Node::pinchrelativeRelease>, kHooks, kFree, kSet},

    // The operations that a script may replace on one node, which the tree and the scene then call in their place.
    {"press", replaceOf<Node, &Slots::press>, kHooks, kFree, kSet},
    {"drag", replaceOf<Node, &Slots::drag>, kHooks, kFree, kSet},
    {"release", replaceOf<Node, &Slots::release>, kHooks, kFree, kSet},
    {"pinchpress", replaceOf<Node, &Slots::pinchpress>, kHooks, kFree, kSet},
    {"pinchdrag", replaceOf<Node, &Slots::pinchdrag>, kHooks, kFree, kSet},
    {"pinchrelease", replaceOf<Node, &Slots::pinchrelease>, kHooks, kFree, kSet},
    {"resetpress", replaceOf<Node, &Slots::resetpress>, kHooks, kFree, kSet},
    {"pause", replaceOf<Node, &Slots::pause>, kHooks, kFree, kSet},
    {"resume", replaceOf<Node, &Slots::resume>, kHooks, kFree, kSet},
    {"activate", replaceOf<Node, &Slots::activate>, kHooks, kFree, kSet},
    {"deactivate", replaceOf<Node, &Slots::deactivate>, kHooks, kFree, kSet},
    {"add", replaceOf<Node, &Slots::add, std::shared_ptr<Node>, ChildPosition>, kHooks, kFree, kSet},
    {"swipe", replaceOf<Node, &Slots::swipe, Direction>, kHooks, kFree, kSet},
    {"keydown", replaceOf<Node, &Slots::keydown>, kHooks, kFree, kSet},
    {"back", replaceOf<Node, &Slots::back>, kHooks, kFree, kSet},
    {"hit", replaceOf<Node, &Slots::hit>, kHooks, kFree, kSet},
};

constexpr Member kQuad[] = {{"quadModelMat4", bound<quadModelMat4>, kReads, kFree, kGet}};

constexpr Member kFocusable[] = {
    {"focused", bound<valueOf<Focusable, &Focusable::focused>>, kReads, kFree, kGet},
    {"focused", bound<assignMember<Focusable, &Focusable::focused>>, kOwn, kFree, kSet},
    {"focus", hookOf, kReads, kFree, kGet},
    {"focus", setHookOf<Focusable, &Focusable::focus>, kHooks, kFree, kSet},
    {"focusdrag", hookOf, kReads, kFree, kGet},
    {"focusdrag", setHookOf<Focusable, &Focusable::focusdrag>, kHooks, kFree, kSet},
    {"click", hookOf, kReads, kFree, kGet},
    {"click", setHookOf<Focusable, &Focusable::click>, kHooks, kFree, kSet},
    {"defocus", hookOf, kReads, kFree, kGet},
    {"defocus", setHookOf<Focusable, &Focusable::defocus>, kHooks, kFree, kSet},
};

constexpr Member kRectangle[] = {
    {"color", recordOf<Rectangle, &Rectangle::color>, kReads, kFree, kGet},
    {"color", bound<assignMember<Rectangle, &Rectangle::color>>, kOwn, kFree, kSet},
};

constexpr Member kCircle[] = {
    {"color", recordOf<Circle, &Circle::color>, kReads, kFree, kGet},
    {"color", bound<assignMember<Circle, &Circle::color>>, kOwn, kFree, kSet},
    {"colorAlpha", bound<valueOf<Circle, &Circle::colorAlpha>>, kReads, kFree, kGet},
    {"colorAlpha", bound<assignMember<Circle, &Circle::colorAlpha>>, kOwn, kFree, kSet},
    {"texture_id", textureIdOf<Circle, &Circle::texture>, kReads, kFree, kGet},
};

constexpr Member kImage[] = {{"texture_id", textureIdOf<Image, &Image::texture>, kReads, kFree, kGet}};

constexpr Member kLabel[] = {
    {"color", labelColor, kReads, kFree, kGet},
    {"color", setLabelColor, kOwn, kFree, kSet},
    {"settext", settext, kOwn, Cost::fromArguments(settextCost), kMethod},
    {"text", bound<&Label::text>, kReads, kFree, kGet},
    {"fontsize", bound<&Label::fontsize>, kReads, kFree, kGet},
    {"baseline", bound<&Label::baseline>, kReads, kFree, kGet},
    {"texture_id", textureIdOf<Label, &Label::texture>, kReads, kFree, kGet},
};

constexpr Member kFboObject[] = {
    {"texture_id", textureIdOf<FboObject, &FboObject::texture>, kReads, kFree, kGet},
    {"updateFbo", bound<&FboObject::updateFbo>, kOwn, kFree, kMethod},
    {"bypassFbo", bound<bypassFbo>, kOwn, kFree, kMethod},
    {"resize", resizeLayer, kOwn, kFree, kMethod},
    {"updateInterval", bound<updateInterval>, kReads, kFree, kGet},
    {"updateInterval", setUpdateInterval, kOwn, kFree, kSet},
    {"objectContainer", bound<objectContainer>, kReads, kFree, kGet},
    {"objkilled", hookOf, kReads, kFree, kGet},
    {"objkilled", setHookOf<FboObject, &FboObject::objkilled>, kHooks, kFree, kSet},
    {"dobypassFbo", bound<valueOf<FboObject, &FboObject::dobypassFbo>>, kReads, kFree, kGet},
    {"dobypassFbo", bound<assignMember<FboObject, &FboObject::dobypassFbo>>, kOwn, kFree, kSet},
    {"fboUpdatesDisabled", bound<valueOf<FboObject, &FboObject::fboUpdatesDisabled>>, kReads, kFree, kGet},
    {"fboUpdatesDisabled", bound<assignMember<FboObject, &FboObject::fboUpdatesDisabled>>, kOwn, kFree, kSet},
    {"overrideFboUpdateDisable", bound<valueOf<FboObject, &FboObject::overrideFboUpdateDisable>>, kReads, kFree, kGet},
    {"overrideFboUpdateDisable", bound<assignMember<FboObject, &FboObject::overrideFboUpdateDisable>>, kOwn, kFree,
     kSet},
};

constexpr Member kMaskedFboObject[] = {{"mask_texture_id", maskTextureId, kReads, kFree, kGet}};

constexpr Member kTexture[] = {
    {"name", bound<textureName>, kReads, kFree, kGet},
    {"width", bound<textureWidth>, kReads, kFree, kGet},
    {"height", bound<textureHeight>, kReads, kFree, kGet},
};

// Two fonts are equal when they are the same face, style and size.
constexpr Member kFont[] = {{"__eq", fontEquality, kReads, kFree, kMeta}};

constexpr Member kPicture[] = {
    {"getWidth", bound<&host::Picture::getWidth>, kReads, kFree, kMethod},
    {"getHeight", bound<&host::Picture::getHeight>, kReads, kFree, kMethod},
    {"renderToBitmap", bound<renderToBitmap>, kReads, kFree, kMethod},
};

constexpr Member kScene[] = {
    // The user's next gesture goes only to a node of the package's own, not to the app's or another package's.
    {"stealPointers", bound<stealPointers>, kOwn, kFree, kMethod, Change::change, ownArguments({2})},
    {"getpointerStealer", bound<getpointerStealer>, kReads, kFree, kMethod},
    {"scenestack", scenestack, kReads, kFree, kGet},
    {"camera", bound<sceneCamera>, kReads, kFree, kGet},
};

void bindNode(lua_State* state) {
    bindShownTextures(state);
    declareClass<ChildList>(state, "children", kChildList);
    declareClass<Camera>(state, "camera", kCamera);
    declareClass<AxesProperty>(state, "axes", kAxes);
    declareClass<SizeProperty>(state, "size", kSize);

    declareNodeClass<Node>(state, "object", kNode);
    declareNodeClass<Quad, Node>(state, "quad", kQuad);
    declareNodeClass<Focusable, Quad>(state, "focusable", kFocusable);
    declareNodeClass<Rectangle, Quad>(state, "rectangle", kRectangle);
    declareNodeClass<Circle, Focusable>(state, "circle", kCircle);
    declareNodeClass<Image, Quad>(state, "image", kImage);
    declareNodeClass<ImageMirror, Image>(state, "image_mirror");
    declareNodeClass<Label, Quad>(state, "text", kLabel);
    declareNodeClass<FboObject, Quad>(state, "fbo_object", kFboObject);
    declareNodeClass<MaskedFboObject, FboObject>(state, "masked_fbo_object", kMaskedFboObject);

    declareClass<Texture>(state, "texture", kTexture);
    declareClass<host::Font>(state, "font", kFont);
    declareClass<host::Picture>(state, "picture", kPicture);
    declareClass<Scene>(state, "scene", kScene);
}

// A plain node of the class, of an identifier and a size, each with its default.
template <class T, const char* otherwise>
int newNode(lua_State* state) {
    lua::push(state, make<T>(identifierArgument(state, 1, otherwise), sizeArgument(state, 2)));
    return 1;
}

constexpr char kObjectName[] = "object_base";
constexpr char kQuadName[] = "quad";
constexpr char kFocusableName[] = "focusable";

// An argument as a script would print it in the identifier: a number in its shortest form, or nil when it is absent.
std::string shownArgument(lua_State* state, int index) {
    return lua_isnoneornil(state, index) ? "nil" : fmt::format("{:.14g}", luaL_checknumber(state, index));
}

// Each argument that is missing has its own default: the screen's width, its height, and black.
int newRectangle(lua_State* state) {
    const Color color = lua_isnoneornil(state, 3) ? kBlack : lua::get<Color>(state, 3);
    const auto rectangle = make<Rectangle>(sizeArgument(state, 1), color);
    rectangle->identifier = fmt::format("rectangle({}x{})", shownArgument(state, 1), shownArgument(state, 2));
    lua::push(state, rectangle);
    return 1;
}

// (identifier, width, height, colour, shadow), or without the identifier, which then tells the size. A colour is a
// "#" text or a table with `red`; anything else is none.
struct CircleArguments {
    std::string identifier;
    Size size;
    std::optional<Color> color;
    bool shadow = false;
};

CircleArguments circleArguments(lua_State* state) {
    const int first = lua_type(state, 1) == LUA_TSTRING ? 2 : 1;
    // Without the identifier, the size is needed to name it.
    const Size size = first == 2
                          ? Size{luaL_optnumber(state, 2, screenWidth()), luaL_optnumber(state, 3, screenHeight())}
                          : Size{luaL_checknumber(state, 1), luaL_checknumber(state, 2)};
    CircleArguments given{.identifier = first == 2
                                            ? identifierText(state, 1)
                                            : fmt::format("circle {}x{}", lua::textOf(state, 1), lua::textOf(state, 2)),
                          .size = size,
                          .shadow = lua_toboolean(state, first + 3) != 0};
    const int color = first + 2;
    if (lua_type(state, color) == LUA_TSTRING)
        given.color = parseColor(lua_tostring(state, color));
    else if (lua_istable(state, color) && lua_getfield(state, color, "red") != LUA_TNIL)
        given.color = lua::get<Color>(state, color);
    return given;
}

int newCircle(lua_State* state) {
    const CircleArguments given = circleArguments(state);
    const CircleShadows shadows{.shadow = given.shadow, .innershadow = lua_toboolean(state, 6) != 0};
    lua::push(state, make<Circle>(given.identifier, given.size, given.color.value_or(kMissingGrey), shadows));
    return 1;
}

// Without a colour it is a plain black square.
int newCircleOutline(lua_State* state) {
    const CircleArguments given = circleArguments(state);
    lua::push(state, make<CircleOutline>(given.identifier, given.size, given.color, CircleShadows{given.shadow}));
    return 1;
}

// What a package gets in place of a picture or a layer that cannot be shown: a plain grey rectangle of the screen's
// size, which has none of their members.
void pushShown(lua_State* state, const std::shared_ptr<Node>& made, bool shows) {
    lua::push(state, shows ? made : make<Rectangle>(screenSize(), kMissingGrey));
}

template <class T>
int newImage(lua_State* state) {
    const auto image = make<T>(imageArgument(state, 1));
    pushShown(state, image, !image->failed());
    return 1;
}

host::Font fontArgument(lua_State* state, int index) {
    return lua_isnoneornil(state, index) ? host::defaultFont() : lua::get<host::Font>(state, index);
}

using rates::kLargestTextSize;

double textSizeArgument(lua_State* state, int index, double otherwise) {
    const double size = luaL_optnumber(state, index, otherwise);
    if (!(size >= 1 && size <= kLargestTextSize))
        luaL_argerror(state, index,
                      fmt::format("out of range: {} is not a text size from 1 to {}", size, kLargestTextSize).c_str());
    return size;
}

// The font library lays out a line in time that grows with its length, in C where no budget can stop it, so a text
// spends from the budget by its length before it is laid out. Its width, too, must stay within the library's numbers.
using rates::kInstructionsPerLaidOutByte;
using rates::kLongestLine;

// The layout of one cluster takes time that grows faster than its marks, so a text that stacks more of them on one
// character than a stream-safe text may is refused, whatever its length; and the layout of a line, with the square of
// the changes of direction in it, which are spent so. The look costs an instruction a byte.
std::int64_t lookCost(std::string_view text) {
    const auto changes = static_cast<std::int64_t>(utf8::directionChanges(text));
    return static_cast<std::int64_t>(text.size()) + changes * changes / rates::kDirectionChangesSquaredPerInstruction;
}

void refuseUnsafe(lua_State* state, int index, std::string_view text) {
    if (const std::size_t run = utf8::longestNonStarterRun(text); run > utf8::kMostNonStarters)
        luaL_argerror(
            state, index,
            fmt::format("{} combining marks in a row are more than the {} a text may have", run, utf8::kMostNonStarters)
                .c_str());
}

void requireStreamSafe(lua_State* state, int index, std::string_view text) {
    lua::spend(state, lookCost(text));
    refuseUnsafe(state, index, text);
}

// The text at the index, or an empty one for any other value, which the function refuses or lays out as nothing: what
// a sizer reads, before the function checks its arguments.
std::string_view textAt(lua_State* state, int index) {
    if (lua_type(state, index) != LUA_TSTRING)
        return {};
    std::size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    return {text, length};
}

// The size at the index, or the one it stands for when it is missing, as `textSizeArgument` takes it; 0 for one that
// it refuses.
double textSizeAt(lua_State* state, int index, double otherwise) {
    const double size = lua_isnoneornil(state, index)           ? otherwise
                        : lua_type(state, index) == LUA_TNUMBER ? lua_tonumber(state, index)
                                                                : 0;
    return size >= 1 && size <= kLargestTextSize ? size : 0;
}

// What laying out a line of the text at its size costs, spent before it is laid out: the look at its clusters and its
// changes of direction, and the layout by its bytes. Nothing for a line that `lineArgument` refuses by its length.
std::int64_t lineCost(std::string_view text, double size) {
    if (size <= 0 || static_cast<double>(text.size()) * size > kLongestLine)
        return 0;
    return lookCost(text) + static_cast<std::int64_t>(text.size()) * kInstructionsPerLaidOutByte;
}

} // namespace

void spendOnLayout(lua_State* state, int index, std::string_view text) {
    requireStreamSafe(state, index, text);
    lua::spend(state, static_cast<std::int64_t>(text.size()) * kInstructionsPerLaidOutByte);
}

std::string layoutText(lua_State* state, int index) {
    std::size_t length = 0;
    const char* text = luaL_checklstring(state, index, &length);
    refuseUnsafe(state, index, {text, length});
    return {text, length};
}

// The bytes are spent first, so that a text too long for the budget is refused before its clusters and changes of
// direction are looked at, which takes time of its own.
std::int64_t layoutCost(lua_State* state, int index) {
    const std::string_view text = textAt(state, index);
    lua::spend(state, static_cast<std::int64_t>(text.size()) * kInstructionsPerLaidOutByte);
    return lookCost(text);
}

namespace {

std::string lineArgument(lua_State* state, int index, double size) {
    std::string text = lua::get<std::string>(state, index);
    if (static_cast<double>(text.size()) * size > kLongestLine)
        luaL_argerror(
            state, index,
            fmt::format("a text of {} bytes at size {} is longer than a line can be", text.size(), size).c_str());
    refuseUnsafe(state, index, text);
    return text;
}

// A label's text: a line that fits the widest one that a label renders, which is refused rather than cut.
std::string labelText(lua_State* state, int index, double size, const host::Font& font) {
    std::string text = lineArgument(state, index, size);
    if (!Label::fits(text, size, font))
        luaL_argerror(state, index, "wider than a label can be");
    return text;
}

// A package's label holds a colour table that it is given as the table itself, and reads it afresh at each draw, so
// that a change of the table is a change of the label. It reads the table's own fields: code that ran in the middle of
// the draw could change nodes that the draw has already counted on.
class PackageLabel final : public Label {
public:
    using Label::Label;

    // The plain table at the stack index, or none.
    void holdColor(lua_State* state, int index) { heldColor_ = index ? lua::Value(state, index) : lua::Value(); }
    bool pushHeldColor(lua_State* state) const {
        if (!heldColor_)
            return false;
        heldColor_.push(state);
        return true;
    }

protected:
    void paint() override {
        if (lua_State* state = heldColor_.state()) {
            const auto read = lua::protect(state, [&](lua_State* inner) {
                heldColor_.push(inner);
                color = lua::ownChannels(inner, -1);
            });
            if (!read)
                detail::logFailure(state, "the colour of a text", read.error());
        }
        Label::paint();
    }

private:
    lua::Value heldColor_;
};

// A plain table of channels, which a label holds as it is: not a colour record, nor a "#" text.
bool isColorTable(lua_State* state, int index) {
    return lua_type(state, index) == LUA_TTABLE;
}

// A missing text is one blank.
std::string labelTextOrBlank(lua_State* state, int index, double size, const host::Font& font) {
    return lua_isnoneornil(state, index) ? std::string(" ") : labelText(state, index, size, font);
}

std::int64_t newTextCost(lua_State* state) {
    return lineCost(textAt(state, 1), textSizeAt(state, 2, 20));
}

int newText(lua_State* state) {
    const Color color = lua_isnoneornil(state, 4) ? kBlack : lua::get<Color>(state, 4);
    const double size = textSizeArgument(state, 2, 20);
    const host::Font font = fontArgument(state, 3);
    const auto label = make<PackageLabel>(labelTextOrBlank(state, 1, size, font), size, font, color);
    if (isColorTable(state, 4))
        label->holdColor(state, 4);
    lua::push(state, std::static_pointer_cast<Label>(label));
    return 1;
}

// The colour of a label: the table that the package gave it, or else its own record.
int labelColor(lua_State* state) {
    const auto& label = lua::get<Label>(state, 1);
    const auto* own = dynamic_cast<const PackageLabel*>(&label);
    if (!own || !own->pushHeldColor(state))
        lua::pushInPlace(state, lua::ownerOf(state, 1), const_cast<Label&>(label).color);
    if (refusedChange(state, 1))
        lua::freeze(state, -1);
    return 1;
}

int setLabelColor(lua_State* state) {
    auto& label = lua::get<Label>(state, 1);
    label.color = lua::get<Color>(state, 2);
    if (auto* own = dynamic_cast<PackageLabel*>(&label))
        own->holdColor(state, isColorTable(state, 2) ? 2 : 0);
    return 0;
}

host::Rgba packedColor(lua_State* state, int index, lua_Integer otherwise);

// What the host's measuring or drawing of a text costs, and the sizes that a font takes.
using rates::kInstructionsPerFontByte;
using rates::kInstructionsPerFontLayout;
using rates::kLargestFontSize;
using rates::kLongestFontText;

double fontSize(lua_State* state, int index) {
    return static_cast<double>(lua::checked<int>(state, index, lua::pixels(kLargestFontSize)));
}

// A text that a font measures or draws at the size at `sizeIndex`, whose row has paid for it (`fontTextCost`). One
// longer than a whole book is refused before any is measured, and so is one wider than a line can be at its size.
std::string_view fontText(lua_State* state, int index, int sizeIndex, std::size_t longest = kLongestFontText) {
    std::size_t length = 0;
    const char* text = luaL_checklstring(state, index, &length);
    if (length > longest)
        luaL_argerror(state, index, lua_pushfstring(state, "a text of at most %I bytes", lua_Integer(longest)));
    const double size = fontSize(state, sizeIndex);
    if (static_cast<double>(length) * size > kLongestLine)
        luaL_argerror(state, index,
                      fmt::format("a text of {} bytes at size {} is longer than a line can be", length, size).c_str());
    refuseUnsafe(state, index, {text, length});
    return {text, length};
}

// What a font's measuring or drawing of the text at `index` at the size at `sizeIndex` costs, before it starts: the
// look at its clusters and changes of direction, and the layout. Nothing for one that `fontText` refuses.
std::int64_t fontTextCost(lua_State* state, int index, int sizeIndex, std::size_t longest = kLongestFontText) {
    const std::string_view text = textAt(state, index);
    const double size = lua_type(state, sizeIndex) == LUA_TNUMBER ? std::floor(lua_tonumber(state, sizeIndex)) : -1;
    if (text.size() > longest || !(size >= 0 && size <= kLargestFontSize) ||
        static_cast<double>(text.size()) * size > kLongestLine)
        return 0;
    return lookCost(text) + kInstructionsPerFontLayout +
           kInstructionsPerFontByte * static_cast<std::int64_t>(text.size());
}

int pushMetrics(lua_State* state, const host::TextMetrics& metrics) {
    for (const int value : {metrics.width, metrics.height, metrics.baseline})
        lua_pushinteger(state, value);
    return 3;
}

// A missing or empty text, a missing font, or a size that is missing or 0 measure as nothing, and the host is not
// asked.
bool measuresNothing(lua_State* state, int text, int font, int size) {
    const bool noText =
        lua_isnoneornil(state, text) || (lua_type(state, text) == LUA_TSTRING && lua_rawlen(state, text) == 0);
    const bool noSize =
        lua_isnoneornil(state, size) || (lua_type(state, size) == LUA_TNUMBER && lua_tonumber(state, size) == 0);
    return noText || lua_isnoneornil(state, font) || noSize;
}

host::FontStyle fontStyle(lua_State* state, int index) {
    return static_cast<host::FontStyle>(lua_isnoneornil(state, index) ? 1 : lua::checked<int>(state, index, {1, 3}));
}

void fillFontStyles(lua_State* state, int table) {
    for (const auto& [name, style] : {std::pair{"NORMAL", host::FontStyle::normal},
                                      {"BOLD", host::FontStyle::bold},
                                      {"ITALIC", host::FontStyle::italic}}) {
        lua_pushinteger(state, static_cast<int>(style));
        lua_setfield(state, table, name);
    }
}

host::Font defaultFont() {
    return host::defaultFont();
}

int copyWithStyle(lua_State* state) {
    const auto copy = host::copyWithStyle(lua::get<host::Font>(state, 1), fontStyle(state, 2));
    if (!copy) {
        lua_pushnil(state);
        lua::push(state, std::string("Could not copy font."));
        return 2;
    }
    lua::push(state, *copy);
    return 1;
}

// The range starts at a byte counted from 1.
std::int64_t measureSubTextCost(lua_State* state) {
    return measuresNothing(state, 1, 4, 5) ? 0 : fontTextCost(state, 1, 5);
}

int measureSubText(lua_State* state) {
    if (measuresNothing(state, 1, 4, 5))
        return pushMetrics(state, {});
    const std::string_view text = fontText(state, 1, 5);
    const auto start = lua::checked<std::size_t>(state, 2, {1, LUA_MAXINTEGER});
    const auto length = lua::checked<std::size_t>(state, 3, {0, LUA_MAXINTEGER});
    return pushMetrics(state,
                       host::measureSubText(text, start - 1, length, fontArgument(state, 4), fontSize(state, 5)));
}

// It measures a longer start for each character that fits, so it pays for each of those.
using rates::kLongestWord;

std::int64_t characterCountCost(lua_State* state) {
    const std::int64_t text = fontTextCost(state, 1, 3, kLongestWord);
    const auto length = static_cast<std::int64_t>(textAt(state, 1).size());
    return text == 0 ? 0 : text + length * kInstructionsPerFontLayout + kInstructionsPerFontByte * length * length / 2;
}

int getCharacterCount(lua_State* state) {
    const std::string_view text = fontText(state, 1, 3, kLongestWord);
    const double width = luaL_checknumber(state, 4);
    luaL_argcheck(state, !std::isnan(width), 4, "a width in pixels");
    lua::push(state, host::getCharacterCount(text, fontArgument(state, 2), fontSize(state, 3), width));
    return 1;
}

// Into a bitmap of the package's, from the left edge and the baseline, in white unless a colour is given.
int renderText(lua_State* state) {
    const std::string_view text = fontText(state, 1, 5);
    const double x = lua::checked<int>(state, 2);
    const double y = lua::checked<int>(state, 3);
    const double size = fontSize(state, 5);
    auto& target = lua::get<host::Bitmap>(state, 6);
    host::renderText(text, x, y, fontArgument(state, 4), size, target, packedColor(state, 7, -1));
    return 0;
}

std::int64_t renderTextCost(lua_State* state) {
    return fontTextCost(state, 1, 5);
}

std::int64_t measureTextCost(lua_State* state) {
    return measuresNothing(state, 1, 2, 3) ? 0 : lineCost(textAt(state, 1), textSizeAt(state, 3, 0));
}

int measureText(lua_State* state) {
    if (measuresNothing(state, 1, 2, 3))
        return pushMetrics(state, {});
    const double size = textSizeArgument(state, 3, 0);
    return pushMetrics(state, host::measureText(lineArgument(state, 1, size), fontArgument(state, 2), size));
}

// A package has no path of the app's files to give, and a font of its own archive is not read.
int loadFont(lua_State* state) {
    lua_pushnil(state);
    lua::push(state, std::string("Only loading from resources is supported right now."));
    return 2;
}

// The text library matches the name against every family that it knows, at a cost of its length.
int systemFont(lua_State* state) {
    const auto font = host::systemFont(layoutText(state, 1));
    if (!font) {
        lua_pushnil(state);
        lua::push(state, font.error());
        return 2;
    }
    lua::push(state, *font);
    return 1;
}

// Colours of rich text come packed as the host's, alpha over blue, green and red, signed or not: -1 is white and
// -16777216 black.
host::Rgba packedColor(lua_State* state, int index, lua_Integer otherwise) {
    constexpr lua::Range kPacked{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::uint32_t>::max()};
    const auto packed = static_cast<std::uint32_t>(
        lua_isnoneornil(state, index) ? otherwise : lua::checkInteger(state, index, kPacked));
    const auto byte = [packed](int shift) { return static_cast<std::uint8_t>((packed >> shift) & 0xFF); };
    return {byte(0), byte(8), byte(16), byte(24)};
}

std::optional<host::Gravity> gravityArgument(lua_State* state, int index) {
    const lua_Integer gravity = lua_isnoneornil(state, index) ? 0 : lua::checked<lua_Integer>(state, index);
    for (const host::Gravity known : {host::Gravity::left, host::Gravity::centre}) {
        if (gravity == static_cast<lua_Integer>(known))
            return known;
    }
    return std::nullopt;
}

// Rich text is read, wrapped and laid out in C++ where no budget can stop it, so it spends from the budget by its
// length first: about what that work takes, in the interpreter's instructions. No markup of the app's nears its limit.
using rates::kInstructionsPerMarkupByte;
using rates::kLongestMarkup;

std::string markupArgument(lua_State* state, int index) {
    std::string markup = lua::get<std::string>(state, index);
    if (markup.size() > kLongestMarkup)
        luaL_argerror(
            state, index,
            fmt::format("{} bytes of markup are more than the {} it may have", markup.size(), kLongestMarkup).c_str());
    requireStreamSafe(state, index, markup);
    lua::spend(state, static_cast<std::int64_t>(markup.size()) * kInstructionsPerMarkupByte);
    // What the markup's references stand for, and the text that its elements split, as the renderer lays it out.
    requireStreamSafe(state, index, host::parseHtml(markup).allText());
    return markup;
}

// A font, or a font set whose `default` is one.
host::Font htmlFontArgument(lua_State* state, int index) {
    if (!lua_istable(state, index))
        return fontArgument(state, index);
    lua_getfield(state, index, "default");
    const host::Font font = fontArgument(state, -1);
    lua_pop(state, 1);
    return font;
}

// The numbers of a rich text's lines and shadow, each within what the text library can lay out and draw.
struct Between {
    double lowest;
    double highest;
};
constexpr Between kLineSpacings{0, 100};
constexpr Between kShadowRadii{0, 1000};
constexpr Between kShadowOffsets{-16384, 16384};

double numberIn(lua_State* state, int index, double otherwise, Between range) {
    const double number = luaL_optnumber(state, index, otherwise);
    if (!(number >= range.lowest && number <= range.highest))
        luaL_argerror(
            state, index,
            fmt::format("out of range: {} is not from {} to {}", number, range.lowest, range.highest).c_str());
    return number;
}

// The renderer's operations take, from `first` on: text, pixel width, colour, background, size, font and line
// spacing; with a shadow, then its radius, x, y and colour, and the gravity. They give a picture, or nil and why not.
enum class Shadowed { no, yes };

// The platform's renderer, which the left-aligned module `textview_render2` gives, also takes a colour as "#" and six
// digits; the older one takes only packed numbers.
enum class Renderer { platform, older };

host::Rgba richColor(lua_State* state, int index, lua_Integer otherwise, Renderer renderer) {
    if (renderer == Renderer::platform && lua_type(state, index) == LUA_TSTRING)
        return lua::get<Color>(state, index);
    return packedColor(state, index, otherwise);
}

template <Shadowed shadowed, Renderer form = Renderer::older>
int renderRichText(lua_State* state, int first) {
    constexpr lua_Integer kBlack = -16777216;
    constexpr lua_Integer kWhite = -1;
    if (lua_isnoneornil(state, first))
        return lua_pushnil(state), lua::push(state, std::string("Parameter html is nil")), 2;
    const auto argument = [first](int offset) { return first + offset; };
    constexpr lua::Range kWidths = lua::pixels(16384, 1);
    RichTextStyle style{.pixelWidth = static_cast<double>(lua::checkInteger(state, argument(1), kWidths)),
                        .fgColor = richColor(state, argument(2), kBlack, form),
                        .bgColor = packedColor(state, argument(3), kWhite),
                        .textSize = textSizeArgument(state, argument(4), 12),
                        .font = FontSet(htmlFontArgument(state, argument(5))),
                        .lineSpacing = numberIn(state, argument(6), 1, kLineSpacings)};
    if constexpr (shadowed == Shadowed::yes) {
        style.shadow = {.radius = numberIn(state, argument(7), 0, kShadowRadii),
                        .dx = numberIn(state, argument(8), 0, kShadowOffsets),
                        .dy = numberIn(state, argument(9), 0, kShadowOffsets),
                        .color = richColor(state, argument(10), 0, form)};
        style.gravity = gravityArgument(state, argument(11));
    }
    const std::string html = markupArgument(state, first);
    const TextRenderer renderer = form == Renderer::platform ? textRenderer() : olderTextRenderer();
    auto picture =
        shadowed == Shadowed::yes ? renderer.renderHtmlWithShadow(html, style) : renderer.renderHtml(html, style);
    if (!picture)
        return lua_pushnil(state), lua::push(state, std::string("Error while rendering HTML.")), 2;
    // What the laid-out text holds counts in the package's memory for as long as the picture lives.
    using rates::kHeldPerMarkupByte;
    lua::push(state, std::shared_ptr<host::Picture>(std::move(*picture)));
    lua::charge(state, {-1}, html.size() * kHeldPerMarkupByte);
    return 1;
}

// The renderer object that `new` gives, whose operations are methods; the module's own `renderHtmlWithShadow` is the
// same without it.
struct RichTextRenderer {};

// The left-aligned renderer, which screens use.
struct LeftAlignedRenderer {};

template <Shadowed shadowed, Renderer form, int first>
int renderHtml(lua_State* state) {
    return renderRichText<shadowed, form>(state, first);
}

template <class T>
T newRenderer() {
    return {};
}

int newFboObject(lua_State* state) {
    lua::push(state, make<FboObject>(identifierArgument(state, 1, "fbo_object"), layerSizeArgument(state, 2)));
    return 1;
}

int newMaskedFboObject(lua_State* state) {
    const std::string identifier = identifierArgument(state, 1, "masked_fbo_object");
    const Size size = layerSizeArgument(state, 2);
    if (lua_isstring(state, 5) && lua_tostring(state, 5) == std::string_view("image")) {
        const auto layer = make<MaskedFboObject>(identifier, size, textureOfNode(state, 4));
        pushShown(state, layer, layer->hasMask());
    } else {
        const auto layer = make<MaskedFboObject>(identifier, size, imageArgument(state, 4));
        pushShown(state, layer, layer->hasMask());
    }
    return 1;
}

std::shared_ptr<Scene> sceneInstance() {
    return {std::shared_ptr<void>(), &Scene::instance()};
}

constexpr Member kRichText[] = {
    {"renderHtml", renderHtml<Shadowed::no, Renderer::older, 2>, kReads, kSized, kMethod},
    {"renderHtmlWithShadow", renderHtml<Shadowed::yes, Renderer::older, 2>, kReads, kSized, kMethod},
};

constexpr Member kLeftAligned[] = {
    {"renderHtml", renderHtml<Shadowed::no, Renderer::platform, 2>, kReads, kSized, kMethod},
    {"renderHtmlWithShadow", renderHtml<Shadowed::yes, Renderer::platform, 2>, kReads, kSized, kMethod},
};

// Constructors make the package's own nodes; those that read a picture or lay out a text spend as they do.
constexpr Member kObjectModule[] = {{"new", newNode<Node, kObjectName>, kReads, kFree}};
constexpr Member kQuadModule[] = {{"new", newNode<Quad, kQuadName>, kReads, kFree}};
constexpr Member kFocusableModule[] = {{"new", newNode<Focusable, kFocusableName>, kReads, kFree}};
constexpr Member kRectangleModule[] = {{"new", newRectangle, kReads, kFree}};
constexpr Member kCircleModule[] = {{"new", newCircle, kReads, kFree}};
constexpr Member kCircleOutlineModule[] = {{"new", newCircleOutline, kReads, kFree}};
constexpr Member kImageModule[] = {{"new", newImage<Image>, kReads, kSized}};
constexpr Member kImageMirrorModule[] = {{"new", newImage<ImageMirror>, kReads, kSized}};
constexpr Member kTextModule[] = {{"new", newText, kReads, Cost::fromArguments(newTextCost)}};
constexpr Member kFontsModule[] = {
    {"defaultFont", bound<defaultFont>, kReads, kFree},
    {"copyWithStyle", copyWithStyle, kReads, kFree},
    {"measureSubText", measureSubText, kReads, Cost::fromArguments(measureSubTextCost)},
    {"getCharacterCount", getCharacterCount, kReads, Cost::fromArguments(characterCountCost)},
    {"renderText", renderText, kReads, Cost::fromArguments(renderTextCost)},
    {"measureText", measureText, kReads, Cost::fromArguments(measureTextCost)},
    {"loadFont", loadFont, kReads, kFree},
    {"systemFont", systemFont, kReads, Cost::fromArguments(layoutCostOf<1>)},
};
constexpr Member kTextViewRenderModule[] = {
    {"new", bound<newRenderer<RichTextRenderer>>, kReads, kFree},
    {"renderHtmlWithShadow", renderHtml<Shadowed::yes, Renderer::older, 1>, kReads, kSized},
};
constexpr Member kTextViewRender2Module[] = {{"new", bound<newRenderer<LeftAlignedRenderer>>, kReads, kFree}};
constexpr Member kFboObjectModule[] = {{"new", newFboObject, kReads, kFree}};
constexpr Member kMaskedFboObjectModule[] = {{"new", newMaskedFboObject, kReads, kSized}};
constexpr Member kSceneModule[] = {{"instance", bound<sceneInstance>, kReads, kFree}};

using enum Declaration::Of;
constexpr Declaration kModules[] = {
    {"object", module, kObjectModule},
    {"quad", module, kQuadModule},
    {"focusable", module, kFocusableModule},
    {"rectangle", module, kRectangleModule},
    {"circle", module, kCircleModule},
    {"circle_outline", module, kCircleOutlineModule},
    {"image", module, kImageModule},
    {"image_mirror", module, kImageMirrorModule},
    {"text", module, kTextModule},
    {"fonts", module, kFontsModule, fillFontStyles},
    {"textview_render", module, kTextViewRenderModule},
    {"textview_render2", module, kTextViewRender2Module},
    {"fbo_object", module, kFboObjectModule},
    {"masked_fbo_object", module, kMaskedFboObjectModule},
    {"scene", module, kSceneModule},
};

} // namespace

void bindNodes(lua_State* state) {
    lua::bindColorRecord(state);
    lua::bindArrays(state);
    bindNode(state);
    declareClass<RichTextRenderer>(state, "textview_render", kRichText);
    declareClass<LeftAlignedRenderer>(state, "textview_render2", kLeftAligned);
    for (const Declaration& module : kModules)
        declareModule(state, module);
}

} // namespace vosa::script
