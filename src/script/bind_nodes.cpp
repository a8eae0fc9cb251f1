#include "base/resource_account.h"
#include "base/utf8.h"
#include "host/fonts.h"
#include "host/html.h"
#include "lua/rates.h"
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
constexpr double kLargestLayerSide = 16384;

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

std::string identifierArgument(lua_State* state, int index, const char* otherwise) {
    return luaL_optstring(state, index, otherwise);
}

// The shader form of a node's matrix.
Mat4 glCopy(const Matrix& matrix) {
    return Mat4(matrix);
}

using lua::rates::kDeepestTree;

} // namespace

void checkPlacement(lua_State* state, const Node& holder, const Node& child) {
    requireOwn(child, Change::place);
    std::int64_t looked = 0;
    int depth = 0;
    for (const Node* above = &holder; above; above = above->parent(), ++depth, ++looked)
        lua::require(above != &child, "a node cannot be placed below itself");
    std::vector<std::pair<const Node*, int>> pending{{&child, 1}};
    bool tooDeep = false;
    while (!pending.empty() && !tooDeep) {
        const auto [node, level] = pending.back();
        pending.pop_back();
        ++looked;
        tooDeep = depth + level > kDeepestTree;
        for (const auto& below : node->children())
            pending.emplace_back(below.get(), level + 1);
    }
    lua::spend(state, looked);
    if (tooDeep)
        throw lua::Error(fmt::format("a tree of nodes may be at most {} deep", kDeepestTree));
}

namespace {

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
        if (count > 0 && position == count)
            requireOwn(*node.children().back(), Change::takeOff);
        if (count > 0 && position == count)
            node.detachAt(static_cast<std::size_t>(count) - 1);
        return 0;
    }
    const auto position = lua::checked<lua_Integer>(state, 2, {1, count + 1});
    const auto child = childArgument(state, 3);
    checkPlacement(state, node, *child);
    if (position <= count)
        requireOwn(*node.children()[static_cast<std::size_t>(position) - 1], Change::takeOff);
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

int childPairs(lua_State* state) {
    lua_pushcfunction(state, nextChild);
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
        requireOwn(*child, Change::takeOff);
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

// While a package has a node that it did not make, such as one of the app's buttons, run an operation that the app
// runs for a finger, a key or its own code, what the node's handlers make is the app's: it stays when the package goes,
// and the app pays for it. What the package's own code makes in turn, in a callback, is the package's again.
class AppsOwnCode {
public:
    explicit AppsOwnCode(const Node& node)
        : account_(ResourceAccount::current() && !node.madeFor(*ResourceAccount::current())
                       ? nullptr
                       : ResourceAccount::current()) {}

private:
    ResourceAccount::Scope account_;
};

template <void (Node::*pinch)(const Pinch&)>
void pinchOperation(Node& node, double x, double y, double distance, double angle) {
    const AppsOwnCode own(node);
    (node.*pinch)({{x, y}, distance, angle});
}

template <auto operation>
auto appOperation(Node& node) {
    const AppsOwnCode own(node);
    return (node.*operation)();
}

// A key as the host gives it: a record of its `code` and the `text` that it typed.
int keydown(lua_State* state) {
    Node& node = lua::get<Node>(state, 1);
    luaL_checktype(state, 2, LUA_TTABLE);
    lua_getfield(state, 2, "code");
    lua_getfield(state, 2, "text");
    const host::KeyEvent key{lua::checked<int>(state, -2), luaL_optstring(state, -1, "")};
    const AppsOwnCode own(node);
    node.keydown(key);
    return 0;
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

void bindNode(lua_State* state) {
    bindShownTextures(state);
    lua::Class<ChildList>(state, "children")
        .metamethod("__index", childAt)
        .metamethod("__newindex", setChildAt)
        .metamethod("__len", childCount)
        .metamethod("__pairs", childPairs);
    lua::Class<Camera>(state, "camera")
        .property("near", [](const Camera& camera) { return camera.near; })
        .property("far", [](const Camera& camera) { return camera.far; })
        .property("width", [](const Camera& camera) { return camera.size.width; })
        .property("height", [](const Camera& camera) { return camera.size.height; })
        .property("translateScale", [](const Camera& camera) { return camera.translateScale; })
        // As `matrix2` makes them, which is how a script builds a camera's matrices.
        .property("projectionMatrix",
                  [](lua_State* inner) {
                      pushMatrixRecord(inner, lua::get<Camera>(inner, 1).projectionMatrix);
                      return 1;
                  })
        .property("viewMatrix", [](lua_State* inner) {
            pushMatrixRecord(inner, lua::get<Camera>(inner, 1).viewMatrix);
            return 1;
        });
    // A record of a node that the package did not make is frozen as it is read.
    lua::Class<AxesProperty> axes(state, "axes");
    axes.guard(refusedChange);
    number(axes, "x", &AxesProperty::x);
    number(axes, "y", &AxesProperty::y);
    number(axes, "z", &AxesProperty::z);
    lua::Class<SizeProperty> size(state, "size");
    size.guard(refusedChange);
    size.property(
        "width", [](SizeProperty& record) { return record.width.get(); }, setSide<&SizeProperty::width>);
    size.property(
        "height", [](SizeProperty& record) { return record.height.get(); }, setSide<&SizeProperty::height>);

    auto node = nodeClass<Node>(state, "object");
    node.property(
            "identifier", [](const Node& object) { return object.identifier; },
            [](Node& object, std::string identifier) {
                // A node pays for its name, also when it is renamed, which is held to a name's length.
                lua::require(identifier.size() <= lua::rates::kLongestIdentifier,
                             "an identifier may have at most 65536 bytes");
                lua::require(object.rename(std::move(identifier)), "not enough memory");
            })
        .field("position", &Node::position)
        .field("rotate", &Node::rotate)
        .field("scale", &Node::scale)
        .field("size", &Node::size)
        .field("anim", &Node::anim)
        .property("children", children)
        .openSetter("children", setChildren)
        .property("parent", [](const Node& object) { return object.parent() ? object.parent()->shared() : nullptr; })
        .property("timervalue", timervalue)
        .openSetter("timervalue", setTimervalue)
        .property("projectionMat4", [](const Node& object) { return glCopy(object.camera().projectionMatrix); })
        .property("viewMat4", [](const Node& object) { return glCopy(object.viewMatrix()); })
        .property("modelMat4", [](const Node& object) { return glCopy(object.modelMatrix()); })
        .openMethod("add", add)
        .openMethod("removeSelf",
                    [](Node& object) {
                        requireOwn(object, Change::remove);
                        object.removeSelf();
                    })
        .openMethod("getCamera", [](const Node& object) { return cameraRecord(object.getCamera()); })
        .method("setCamera", [](Node& object, std::shared_ptr<Camera> camera) { object.setCamera(given(camera)); })
        .method("updateCamera",
                [](Node& object, std::shared_ptr<Camera> camera) { object.updateCamera(given(camera)); })
        .openMethod("hit", hit)
        .openMethod("absolutehit", absolutehit)
        .openMethod("depth", &Node::depth)
        .openMethod("press",
                    [](Node& object, double x, double y) {
                        const AppsOwnCode own(object);
                        object.press({x, y});
                    })
        .openMethod("drag",
                    [](Node& object, double x, double y) {
                        const AppsOwnCode own(object);
                        object.drag({x, y});
                    })
        .openMethod("release",
                    [](Node& object, double x, double y) {
                        const AppsOwnCode own(object);
                        object.release({x, y});
                    })
        .openMethod("pinchpress", pinchOperation<&Node::pinchpress>)
        .openMethod("pinchdrag", pinchOperation<&Node::pinchdrag>)
        .openMethod("pinchrelease", pinchOperation<&Node::pinchrelease>)
        .openMethod("swipe",
                    [](Node& object, Point direction) {
                        const AppsOwnCode own(object);
                        return object.swipe(direction);
                    })
        .openMethod("keydown", keydown)
        .openMethod("back", appOperation<&Node::back>)
        .method("pause", appOperation<&Node::pause>)
        .method("resume", appOperation<&Node::resume>)
        .openMethod("resetpress", appOperation<&Node::resetpress>)
        .method("activate", appOperation<&Node::activate>)
        .method("deactivate", appOperation<&Node::deactivate>)
        .method("show", fadeNode<&Node::show>)
        .method("hide", fadeNode<&Node::hide>)
        .method("moveTo", &Node::moveTo)
        .method("resize", &Node::resize)
        .method("setScale", &Node::setScale)
        .openMethod("unload",
                    [](Node& object) {
                        requireOwn(object, Change::unload);
                        object.unload();
                    })
        .openMethod("printObjectTree", [](const Node& object) { object.printObjectTree(); });
    for (const auto& [name, operation] :
         {std::pair{"x", &Node::x}, {"y", &Node::y}, {"width", &Node::width}, {"height", &Node::height}})
        node.openMethod(name, operation);
    for (const auto& [name, operation] : {std::pair<const char*, lua_CFunction>{"top", geometryOperation<askedTop>},
                                          {"bottom", geometryOperation<askedBottom>},
                                          {"left", geometryOperation<askedLeft>},
                                          {"right", geometryOperation<askedRight>},
                                          {"absolutex", geometryOperation<chainedAbsolutex>},
                                          {"absolutey", geometryOperation<chainedAbsolutey>},
                                          {"absolutescalex", geometryOperation<chainedAbsolutescalex>},
                                          {"absolutescaley", geometryOperation<chainedAbsolutescaley>},
                                          {"absolutealpha", geometryOperation<chainedAbsolutealpha>}})
        node.openMethod(name, operation);
    number(node, "alpha", &Node::alpha);
    for (const auto& [name, flag] : {std::pair{"active", &Node::active},
                                     {"visible", &Node::visible},
                                     {"blend", &Node::blend},
                                     {"drawBackside", &Node::drawBackside},
                                     {"reverseDrawOrder", &Node::reverseDrawOrder},
                                     {"masterSteal", &Node::masterSteal}})
        plain(node, name, flag);
    nodeHooks(node);

    nodeClass<Quad, Node>(state, "quad").property("quadModelMat4", [](const Quad& quad) {
        return glCopy(quad.quadModelMatrix());
    });
    auto focusable = nodeClass<Focusable, Quad>(state, "focusable");
    plain(focusable, "focused", &Focusable::focused);
    for (const auto& [name, member] : {std::pair{"focus", &Focusable::focus},
                                       {"focusdrag", &Focusable::focusdrag},
                                       {"click", &Focusable::click},
                                       {"defocus", &Focusable::defocus}})
        hook(focusable, name, member);

    nodeClass<Rectangle, Quad>(state, "rectangle").field("color", &Rectangle::color);
    auto circle = nodeClass<Circle, Focusable>(state, "circle");
    circle.field("color", &Circle::color);
    plain(circle, "colorAlpha", &Circle::colorAlpha);
    textureId(circle, [](const Circle& disc) { return disc.texture(); });
    auto image = nodeClass<Image, Quad>(state, "image");
    textureId(image, [](const Image& picture) { return picture.texture(); });
    nodeClass<ImageMirror, Image>(state, "image_mirror");
    auto label = nodeClass<Label, Quad>(state, "text");
    label
        .property("color", labelColor, setLabelColor)
        // Nil renders the text that it has once more.
        .method("settext",
                [](lua_State* inner) {
                    auto& shown = lua::get<Label>(inner, 1);
                    shown.settext(lua_isnoneornil(inner, 2) ? shown.text()
                                                            : labelText(inner, 2, shown.givenFontsize(), shown.font()));
                    return 0;
                })
        .property("text", &Label::text)
        .property("fontsize", &Label::fontsize)
        .property("baseline", &Label::baseline);
    textureId(label, [](const Label& shown) { return shown.texture(); });

    auto fbo = nodeClass<FboObject, Quad>(state, "fbo_object");
    textureId(fbo, [](const FboObject& layer) { return layer.texture(); });
    fbo.method("updateFbo", &FboObject::updateFbo)
        .method("bypassFbo", [](FboObject& layer, bool bypass) { layer.bypassFbo(bypass); })
        .method("resize",
                [](lua_State* inner) {
                    const Size size = layerSizeArgument(inner, 2);
                    lua::get<FboObject>(inner, 1).resize(size.width, size.height);
                    return 0;
                })
        .property(
            "updateInterval", [](const FboObject& layer) { return static_cast<double>(layer.updateInterval.count()); },
            [](lua_State* inner) {
                lua::get<FboObject>(inner, 1).updateInterval = lua::checkDuration(inner, 2);
                return 0;
            })
        .property("objectContainer", [](const FboObject& layer) { return layer.objectContainer().shared(); });
    hook(fbo, "objkilled", &FboObject::objkilled);
    for (const auto& [name, flag] : {std::pair{"dobypassFbo", &FboObject::dobypassFbo},
                                     {"fboUpdatesDisabled", &FboObject::fboUpdatesDisabled},
                                     {"overrideFboUpdateDisable", &FboObject::overrideFboUpdateDisable}})
        plain(fbo, name, flag);
    nodeClass<MaskedFboObject, FboObject>(state, "masked_fbo_object").property("mask_texture_id", [](lua_State* inner) {
        pushTextureName(inner, lua::get<MaskedFboObject>(inner, 1).mask());
        return 1;
    });

    lua::Class<Texture>(state, "texture")
        .property("name", [](const Texture& texture) { return texture.name(); })
        .property("width", [](const Texture& texture) { return texture.size().width; })
        .property("height", [](const Texture& texture) { return texture.size().height; });
    lua::Class<host::Font>(state, "font").equality([](const host::Font& a, const host::Font& b) { return a == b; });
    lua::Class<host::Picture>(state, "picture")
        .method("getWidth", &host::Picture::getWidth)
        .method("getHeight", &host::Picture::getHeight)
        .method("renderToBitmap", [](const host::Picture& picture, host::Bitmap& bitmap, double x, double y) {
            picture.renderToBitmap(bitmap, x, y);
        });
    lua::Class<Scene>(state, "scene")
        .method("stealPointers", [](Scene& scene, Node& node) { scene.stealPointers(node); })
        .method("getpointerStealer",
                [](const Scene& scene) {
                    Node* stealer = scene.getpointerStealer();
                    return stealer ? stealer->shared() : nullptr;
                })
        // A list of the open scenes, the first at 1, as a script counts.
        .property("scenestack",
                  [](lua_State* inner) {
                      const auto& scenes = lua::get<Scene>(inner, 1).scenestack();
                      lua_createtable(inner, static_cast<int>(scenes.size()), 0);
                      for (std::size_t index = 0; index < scenes.size(); ++index) {
                          lua::push(inner, scenes[index]);
                          lua_rawseti(inner, -2, static_cast<lua_Integer>(index) + 1);
                      }
                      return 1;
                  })
        .property("camera", [](const Scene& scene) { return cameraRecord(scene.camera); });
}

void fillObject(lua::Table& module) {
    module.function("new", [](lua_State* state) {
        lua::push(state, make<Node>(identifierArgument(state, 1, "object_base"), sizeArgument(state, 2)));
        return 1;
    });
}

void fillQuad(lua::Table& module) {
    module.function("new", [](lua_State* state) {
        lua::push(state, make<Quad>(identifierArgument(state, 1, "quad"), sizeArgument(state, 2)));
        return 1;
    });
}

void fillFocusable(lua::Table& module) {
    module.function("new", [](lua_State* state) {
        lua::push(state, make<Focusable>(identifierArgument(state, 1, "focusable"), sizeArgument(state, 2)));
        return 1;
    });
}

// An argument as a script would print it in the identifier: a number in its shortest form, or nil when it is absent.
std::string shownArgument(lua_State* state, int index) {
    return lua_isnoneornil(state, index) ? "nil" : fmt::format("{:.14g}", luaL_checknumber(state, index));
}

// Each argument that is missing has its own default: the screen's width, its height, and black.
void fillRectangle(lua::Table& module) {
    module.function("new", [](lua_State* state) {
        const Color color = lua_isnoneornil(state, 3) ? kBlack : lua::get<Color>(state, 3);
        const auto rectangle = make<Rectangle>(sizeArgument(state, 1), color);
        rectangle->identifier = fmt::format("rectangle({}x{})", shownArgument(state, 1), shownArgument(state, 2));
        lua::push(state, rectangle);
        return 1;
    });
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
                                            ? lua::get<std::string>(state, 1)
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

void fillCircle(lua::Table& module) {
    module.function("new", [](lua_State* state) {
        const CircleArguments given = circleArguments(state);
        const CircleShadows shadows{.shadow = given.shadow, .innershadow = lua_toboolean(state, 6) != 0};
        lua::push(state, make<Circle>(given.identifier, given.size, given.color.value_or(kMissingGrey), shadows));
        return 1;
    });
}

// Without a colour it is a plain black square.
void fillCircleOutline(lua::Table& module) {
    module.function("new", [](lua_State* state) {
        const CircleArguments given = circleArguments(state);
        lua::push(state, make<CircleOutline>(given.identifier, given.size, given.color, CircleShadows{given.shadow}));
        return 1;
    });
}

// What a package gets in place of a picture or a layer that cannot be shown: a plain grey rectangle of the screen's
// size, which has none of their members.
void pushShown(lua_State* state, const std::shared_ptr<Node>& made, bool shows) {
    lua::push(state, shows ? made : make<Rectangle>(screenSize(), kMissingGrey));
}

template <class T>
void fillImage(lua::Table& module) {
    module.function("new", [](lua_State* state) {
        const auto image = make<T>(imageArgument(state, 1));
        pushShown(state, image, !image->failed());
        return 1;
    });
}

host::Font fontArgument(lua_State* state, int index) {
    return lua_isnoneornil(state, index) ? host::defaultFont() : lua::get<host::Font>(state, index);
}

// A text size in pixels. Every size of the app's own texts is far inside it.
double textSizeArgument(lua_State* state, int index, double otherwise) {
    constexpr double kLargest = 1000;
    const double size = luaL_optnumber(state, index, otherwise);
    if (!(size >= 1 && size <= kLargest))
        luaL_argerror(state, index,
                      fmt::format("out of range: {} is not a text size from 1 to {}", size, kLargest).c_str());
    return size;
}

// The font library lays out a line in time that grows with its length, in C where no budget can stop it, so a text is
// charged to the budget by its length before it is laid out. Its width, too, must stay within the library's numbers:
// a line is at most this many bytes at one pixel of size, at which a label of the app's is a few thousand.
constexpr double kLongestLine = 1 << 20;
constexpr std::int64_t kInstructionsPerByte = lua::rates::kInstructionsPerLaidOutByte;

// The layout of one cluster takes time that grows faster than its marks, so a text that stacks more of them on one
// character than a stream-safe text may is refused, whatever its length; and the layout of a line, with the square of
// the changes of direction in it, which are charged so. The look costs an instruction a byte.
void requireStreamSafe(lua_State* state, int index, std::string_view text) {
    lua::spend(state, static_cast<std::int64_t>(text.size()));
    const auto changes = static_cast<std::int64_t>(utf8::directionChanges(text));
    lua::spend(state, changes * changes / lua::rates::kDirectionChangesSquaredPerInstruction);
    if (const std::size_t run = utf8::longestNonStarterRun(text); run > utf8::kMostNonStarters)
        luaL_argerror(
            state, index,
            fmt::format("{} combining marks in a row are more than the {} a text may have", run, utf8::kMostNonStarters)
                .c_str());
}

} // namespace

void chargeLayout(lua_State* state, int index, std::string_view text) {
    requireStreamSafe(state, index, text);
    lua::spend(state, static_cast<std::int64_t>(text.size()) * kInstructionsPerByte);
}

std::string layoutText(lua_State* state, int index) {
    std::size_t length = 0;
    const char* text = luaL_checklstring(state, index, &length);
    chargeLayout(state, index, {text, length});
    return {text, length};
}

namespace {

std::string lineArgument(lua_State* state, int index, double size) {
    std::string text = lua::get<std::string>(state, index);
    if (static_cast<double>(text.size()) * size > kLongestLine)
        luaL_argerror(
            state, index,
            fmt::format("a text of {} bytes at size {} is longer than a line can be", text.size(), size).c_str());
    requireStreamSafe(state, index, text);
    lua::spend(state, static_cast<std::int64_t>(text.size()) * kInstructionsPerByte);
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

void fillText(lua::Table& module) {
    module.function("new", [](lua_State* state) {
        const Color color = lua_isnoneornil(state, 4) ? kBlack : lua::get<Color>(state, 4);
        const double size = textSizeArgument(state, 2, 20);
        const host::Font font = fontArgument(state, 3);
        const auto label = make<PackageLabel>(labelTextOrBlank(state, 1, size, font), size, font, color);
        if (isColorTable(state, 4))
            label->holdColor(state, 4);
        lua::push(state, std::static_pointer_cast<Label>(label));
        return 1;
    });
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

// What the host's measuring or drawing of a text costs, in the budget's instructions, as measured on the desktop: a
// good deal for each time it lays a text out, and more than an instruction's time for each byte.
constexpr std::int64_t kLayoutCost = 2000;
constexpr std::int64_t kByteCost = 50;

// Pixels, with the fraction cut off. None is larger than a texture can be.
double fontSize(lua_State* state, int index) {
    constexpr lua_Integer kLargest = 2048;
    return static_cast<double>(lua::checked<int>(state, index, lua::pixels(kLargest)));
}

// A text that a font measures or draws at the size at `sizeIndex`, and pays for. One longer than a whole book is
// refused before any is measured, and so is one wider than a line can be at its size.
std::string_view fontText(lua_State* state, int index, int sizeIndex, std::size_t longest = std::size_t{1} << 20) {
    std::size_t length = 0;
    const char* text = luaL_checklstring(state, index, &length);
    if (length > longest)
        luaL_argerror(state, index, lua_pushfstring(state, "a text of at most %I bytes", lua_Integer(longest)));
    const double size = fontSize(state, sizeIndex);
    if (static_cast<double>(length) * size > kLongestLine)
        luaL_argerror(state, index,
                      fmt::format("a text of {} bytes at size {} is longer than a line can be", length, size).c_str());
    requireStreamSafe(state, index, {text, length});
    lua::spend(state, kLayoutCost + kByteCost * static_cast<std::int64_t>(length));
    return {text, length};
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

void fillFonts(lua::Table& module) {
    module.constant("NORMAL", static_cast<int>(host::FontStyle::normal))
        .constant("BOLD", static_cast<int>(host::FontStyle::bold))
        .constant("ITALIC", static_cast<int>(host::FontStyle::italic))
        .function("defaultFont", [] { return host::defaultFont(); })
        .function("copyWithStyle",
                  [](lua_State* state) {
                      const auto copy = host::copyWithStyle(lua::get<host::Font>(state, 1), fontStyle(state, 2));
                      if (!copy) {
                          lua_pushnil(state);
                          lua::push(state, std::string("Could not copy font."));
                          return 2;
                      }
                      lua::push(state, *copy);
                      return 1;
                  })
        // The range starts at a byte counted from 1.
        .function("measureSubText",
                  [](lua_State* state) {
                      if (measuresNothing(state, 1, 4, 5))
                          return pushMetrics(state, {});
                      const std::string_view text = fontText(state, 1, 5);
                      const auto start = lua::checked<std::size_t>(state, 2, {1, LUA_MAXINTEGER});
                      const auto length = lua::checked<std::size_t>(state, 3, {0, LUA_MAXINTEGER});
                      return pushMetrics(state, host::measureSubText(text, start - 1, length, fontArgument(state, 4),
                                                                     fontSize(state, 5)));
                  })
        // It measures a longer start for each character that fits, so it pays for each of those. It serves a single
        // word that is wider than a line.
        .function("getCharacterCount",
                  [](lua_State* state) {
                      constexpr std::size_t kLongestWord = 1024;
                      const std::string_view text = fontText(state, 1, 3, kLongestWord);
                      const double width = luaL_checknumber(state, 4);
                      luaL_argcheck(state, !std::isnan(width), 4, "a width in pixels");
                      const auto length = static_cast<std::int64_t>(text.size());
                      lua::spend(state, length * kLayoutCost + kByteCost * length * length / 2);
                      lua::push(state,
                                host::getCharacterCount(text, fontArgument(state, 2), fontSize(state, 3), width));
                      return 1;
                  })
        // Into a bitmap of the package's, from the left edge and the baseline, in white unless a colour is given.
        .function("renderText",
                  [](lua_State* state) {
                      const std::string_view text = fontText(state, 1, 5);
                      const double x = lua::checked<int>(state, 2);
                      const double y = lua::checked<int>(state, 3);
                      const double size = fontSize(state, 5);
                      auto& target = lua::get<host::Bitmap>(state, 6);
                      host::renderText(text, x, y, fontArgument(state, 4), size, target, packedColor(state, 7, -1));
                      return 0;
                  })
        .function("measureText",
                  [](lua_State* state) {
                      if (measuresNothing(state, 1, 2, 3))
                          return pushMetrics(state, {});
                      const double size = textSizeArgument(state, 3, 0);
                      return pushMetrics(state,
                                         host::measureText(lineArgument(state, 1, size), fontArgument(state, 2), size));
                  })
        // A package has no path of the app's files to give, and a font of its own archive is not read.
        .function("loadFont",
                  [](lua_State* state) {
                      lua_pushnil(state);
                      lua::push(state, std::string("Only loading from resources is supported right now."));
                      return 2;
                  })
        .function("systemFont", [](lua_State* state) {
            // The text library matches the name against every family that it knows, at a cost of its length.
            const auto font = host::systemFont(layoutText(state, 1));
            if (!font) {
                lua_pushnil(state);
                lua::push(state, font.error());
                return 2;
            }
            lua::push(state, *font);
            return 1;
        });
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

// Rich text is read, wrapped and laid out in C++ where no budget can stop it, so it is charged to the budget by its
// length first: about what that work takes, in the interpreter's instructions. No markup of the app's nears its limit.
using lua::rates::kInstructionsPerMarkupByte;
using lua::rates::kLongestMarkup;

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
    using lua::rates::kHeldPerMarkupByte;
    lua::push(state, std::shared_ptr<host::Picture>(std::move(*picture)));
    lua::charge(state, {-1}, html.size() * kHeldPerMarkupByte);
    return 1;
}

// The renderer object that `new` gives, whose operations are methods; the module's own `renderHtmlWithShadow` is the
// same without it.
struct RichTextRenderer {};

void bindRichText(lua_State* state) {
    lua::Class<RichTextRenderer>(state, "textview_render")
        .method("renderHtml", [](lua_State* inner) { return renderRichText<Shadowed::no>(inner, 2); })
        .method("renderHtmlWithShadow", [](lua_State* inner) { return renderRichText<Shadowed::yes>(inner, 2); });
}

// The left-aligned renderer, which screens use.
struct LeftAlignedRenderer {};

void bindLeftAlignedRenderer(lua_State* state) {
    lua::Class<LeftAlignedRenderer>(state, "textview_render2")
        .method("renderHtml",
                [](lua_State* inner) { return renderRichText<Shadowed::no, Renderer::platform>(inner, 2); })
        .method("renderHtmlWithShadow",
                [](lua_State* inner) { return renderRichText<Shadowed::yes, Renderer::platform>(inner, 2); });
}

void fillTextViewRender2(lua::Table& module) {
    module.function("new", [] { return LeftAlignedRenderer{}; });
}

void fillTextViewRender(lua::Table& module) {
    module.function("new", [] { return RichTextRenderer{}; }).function("renderHtmlWithShadow", [](lua_State* state) {
        return renderRichText<Shadowed::yes>(state, 1);
    });
}

void fillFboObject(lua::Table& module) {
    module.function("new", [](lua_State* state) {
        lua::push(state, make<FboObject>(identifierArgument(state, 1, "fbo_object"), layerSizeArgument(state, 2)));
        return 1;
    });
}

void fillMaskedFboObject(lua::Table& module) {
    module.function("new", [](lua_State* state) {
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
    });
}

void fillScene(lua::Table& module) {
    module.function("instance", [] { return std::shared_ptr<Scene>(std::shared_ptr<void>(), &Scene::instance()); });
}

} // namespace

void bindNodes(lua_State* state) {
    lua::bindColorRecord(state);
    bindNode(state);
    bindRichText(state);
    bindLeftAlignedRenderer(state);
    addModule(state, "object", fillObject);
    addModule(state, "quad", fillQuad);
    addModule(state, "focusable", fillFocusable);
    addModule(state, "rectangle", fillRectangle);
    addModule(state, "circle", fillCircle);
    addModule(state, "circle_outline", fillCircleOutline);
    addModule(state, "image", fillImage<Image>);
    addModule(state, "image_mirror", fillImage<ImageMirror>);
    addModule(state, "text", fillText);
    addModule(state, "fonts", fillFonts);
    addModule(state, "textview_render", fillTextViewRender);
    addModule(state, "textview_render2", fillTextViewRender2);
    addModule(state, "fbo_object", fillFboObject);
    addModule(state, "masked_fbo_object", fillMaskedFboObject);
    addModule(state, "scene", fillScene);
}

} // namespace vosa::script
