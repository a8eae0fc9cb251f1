/*
 * Binds scene nodes to Lua: their fields, tree operations, input, callbacks and geometry. The
 * table kNode gives each name its function, access and cost, and declareObjectClass registers it
 * for Node. Functions take the node as their first argument and act on the C++ object directly.
 * Changes to the tree pass checkPlacement before anything is moved. Derived geometry goes through
 * askNumber, which first looks for a function that a script put on that node and otherwise
 * computes the value, climbing through the parents where needed.
 */
#include "base/rates.h"
#include "lua/state.h"
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace scene;

// The list that a script gets carries the node itself, and setChildren reads the children through
// it. It is a view of the node and not a copy made at this moment.
int children(lua_State* state) {
    lua::push(state, ChildList{lua::get<Node>(state, 1).shared()});
    return 1;
}

// Giving it a list, as a rule an empty one, drops every child at once and takes the list's nodes in their place.
int setChildren(lua_State* state) {
    Node& node = lua::get<Node>(state, 1);
    std::vector<std::shared_ptr<Node>> given;
    // The value may be another node's child list or a plain table. Either way `given` becomes a
    // vector with its own shared pointers, so the nodes stay alive through the detaching below,
    // even when the list is this node's own.
    if (const auto* list = static_cast<ChildList*>(lua::toObject(state, 2, lua::typeOf<ChildList>))) {
        given = list->node->children();
    } else {
        luaL_checktype(state, 2, LUA_TTABLE);
        // Reads positions from 1 up to the first nil, without metamethods: in {a, b, nil, c} the
        // node c is not taken. An empty table ends at once and leaves `given` empty, which only
        // clears the children.
        for (lua_Integer position = 1; lua_rawgeti(state, 2, position) != LUA_TNIL; ++position) {
            given.push_back(childArgument(state, -1));
            lua_pop(state, 1);
        }
    }
    // Both rounds of checks come before the first change. A check that raises on the third node
    // therefore leaves the children as they were, and not half replaced.
    for (const auto& child : given)
        checkPlacement(state, node, *child);
    // The present children are checked too, as a removal, because setting the list takes them off
    // the node.
    for (const auto& child : node.children())
        checkPlacement(state, node, *child, Change::takeOff);
    node.detachChildren();
    // Placing each node at the current number of children appends it, so the order of the list is
    // kept: the first goes to 0, the next to 1. The move leaves empty pointers in `given`, which
    // is not read again.
    for (auto& child : given)
        node.setChild(node.children().size(), std::move(child));
    return 0;
}

// Attaches a node at an optional position, the third argument, and returns that same node, so that
// a script can create, add and keep it in one expression.
int add(lua_State* state) {
    Node& parent = lua::get<Node>(state, 1);
    const auto child = lua::get<std::shared_ptr<Node>>(state, 2);
    lua::require(child != nullptr, "a node is needed");
    // The placement is checked against what childHolder gives, while the attaching is asked of the
    // parent itself. The check has to come first, as attach already changes the tree.
    checkPlacement(state, parent.childHolder(), *child);
    // A replacement of `add` may call on this.
    parent.attach(child, childIndexArgument(state, 3, parent));
    lua::push(state, child);
    return 1;
}

// Refuses an empty camera before the node sees it. Both setCamera and updateCamera pass their
// argument through here, so neither hands a null pointer on.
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

// Gathers two plain numbers into a Point. The operation is a template argument, so that press,
// drag and release each become a function of their own, with a signature that `bound` can take its
// arguments from.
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
    // The code lies at -2 because the text was pushed after it. A record without `text` gives an
    // empty string, as for a key that types nothing. Both values stay on the stack while the event
    // is built, which keeps the string's memory valid.
    const host::KeyEvent key{lua::checked<int>(state, -2), luaL_optstring(state, -1, "")};
    node.keydown(key);
    return 0;
}

// Turns an operation without arguments, such as pause or activate, into a free function on a Node
// reference.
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

// Asks the node directly and does not look for a replacement. A function that a script puts in the
// place of `x` can thus call the class's `x` for the plain value without ending up in itself.
template <double (Node::*geometry)() const>
double ownGeometry(const Node& node) {
    return (node.*geometry)();
}

const std::string& identifier(const Node& node) {
    return node.identifier;
}

// A node pays for its name, also when it is renamed, which is held to a name's length.
void rename(Node& node, std::string identifier) {
    // The limit is in bytes and includes its end: a name of exactly kLongestIdentifier bytes
    // passes, one byte more is refused. The check comes before the move, so a refused name leaves
    // the node's old one in place.
    lua::require(identifier.size() <= rates::kLongestIdentifier, kLongIdentifier);
    node.rename(std::move(identifier));
}

// A root has no parent and gives an empty pointer. Otherwise the result shares ownership, so the
// parent stays alive while a script holds it.
std::shared_ptr<Node> parentOf(const Node& node) {
    return node.parent() ? node.parent()->shared() : nullptr;
}

// `show` and `hide` take milliseconds and a function to call at the end.
template <void (Node::*fade)(Duration, Callback<void()>)>
int fadeNode(lua_State* state) {
    Node& node = lua::get<Node>(state, 1);
    // A missing or nil time counts as 0, so `show()` and `show(nil, f)` are both valid.
    const Duration time = lua_isnoneornil(state, 2) ? Duration(0) : lua::checkDuration(state, 2);
    Callback<void()> completed;
    // Without a function the callback stays empty and is passed on as such. With one, it is tied
    // to this node and named "completion".
    if (!lua_isnoneornil(state, 3))
        completed = methodCall<Node, void>(node, lua::Value(state, 3), "completion");
    (node.*fade)(time, std::move(completed));
    return 0;
}

// The plain number that a node's timers tween, 0 until a script writes it.
int timervalue(lua_State* state) {
    detail::readHook(state, "timervalue");
    // A value never written reads as nil. The 0 is pushed above that nil, and since one result is
    // returned, only the 0 reaches the script.
    if (lua_isnil(state, -1))
        lua_pushinteger(state, 0);
    return 1;
}

// Kept in the node's store for hooks under the same name that timervalue reads, so the two names
// must stay equal.
int setTimervalue(lua_State* state) {
    detail::keepHook(state, "timervalue");
    return 0;
}

// The geometry as a package sees it. Each operation that is defined through others asks them as the package would
// call them, so that a function that it put in the place of `x` or `width` on a node counts in that node's `right`,
// `absolutex` and `hit`, and one in the place of `absolutex` on a parent counts in its children's.

// Calls the operation by its name with the arguments, if the package replaced it on the node: the result is on top.
bool callReplacement(lua_State* state, Node& node, const char* name, std::initializer_list<double> arguments) {
    // This leaves two values, the node and above it its table of fields. Every way out must take
    // both off again: a call leaves just its result, and the false return leaves the stack as it
    // was found.
    pushNodeFields(state, node);
    if (lua_istable(state, -1)) {
        lua_pushstring(state, name);
        // The raw lookup sees only what was set on this very node, not what a metatable would
        // supply. A field that is no function does not count as a replacement.
        if (lua_rawget(state, -2) == LUA_TFUNCTION) {
            // With the function on top the node is at -3. It goes in as the first argument, as a
            // method call with a colon would pass it.
            lua_pushvalue(state, -3);
            for (const double argument : arguments)
                lua::pushNumber(state, argument);
            // The call is not protected, so an error in the replacement passes on to whoever asked
            // for the geometry.
            lua_call(state, 1 + static_cast<int>(arguments.size()), 1);
            // Puts the result in the node's place, and the pop then removes the fields, so the
            // result alone is left on top.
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
    // The node's own computation runs only if there is no replacement, so a replaced operation
    // saves the climb through the parents.
    if (!callReplacement(state, node, name, {}))
        return own();
    // Lua's test also accepts a string that reads as a number: "12" counts as 12. Nil, which a
    // function without a return gives, raises the error.
    if (!lua_isnumber(state, -1))
        luaL_error(state, "the replaced '%s' gave no number", name);
    const double value = lua_tonumber(state, -1);
    // Takes the result off, so that long chains of questions don't fill the stack.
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
// Asks one node of the chain: its replacement if it has one, else `own`, which goes on to the
// parent. The name and the function must belong together, as both are passed up unchanged.
double askChain(lua_State* state, Node& node, const char* name, Chain own) {
    return askNumber(state, node, name, [&] { return own(state, node); });
}
// Ends the climb at a root with `above`, which must not change the result: 0 where values are
// added, 1 where they are multiplied.
double parentsChain(lua_State* state, Node& node, const char* name, Chain own, double above) {
    return node.parent() ? askChain(state, *node.parent(), name, own) : above;
}

// Adds up the x of the node and of its parents. With 5 in a parent at 10 in a root at 100 it gives
// 5 + 10 + 100 = 115. If the parent's `absolutex` is replaced and gives 50, the result is 55, and
// this code does not go on to the root.
double chainedAbsolutex(lua_State* state, Node& node) {
    return askX(state, node) + parentsChain(state, node, "absolutex", chainedAbsolutex, 0);
}
double chainedAbsolutey(lua_State* state, Node& node) {
    return askY(state, node) + parentsChain(state, node, "absolutey", chainedAbsolutey, 0);
}
// Multiplies the scales up to the root: 0.5 in a parent of 2 in a root of 3 gives 3. The node's
// own factor is read from its field, so only the parents' `absolutescalex` can be replaced here.
double chainedAbsolutescalex(lua_State* state, Node& node) {
    return node.scale.x * parentsChain(state, node, "absolutescalex", chainedAbsolutescalex, 1);
}
double chainedAbsolutescaley(lua_State* state, Node& node) {
    return node.scale.y * parentsChain(state, node, "absolutescaley", chainedAbsolutescaley, 1);
}
double chainedAbsolutealpha(lua_State* state, Node& node) {
    return node.alpha * parentsChain(state, node, "absolutealpha", chainedAbsolutealpha, 1);
}

// The point is measured from the node's centre, and the edge counts as a hit: with a width of 100,
// x from -50 to 50 is inside. When x already misses, the height is not asked, so a replaced
// `height` is not called then.
bool askedHit(lua_State* state, Node& node, Point relative) {
    return std::abs(relative.x) <= askWidth(state, node) / 2 && std::abs(relative.y) <= askHeight(state, node) / 2;
}

// Makes a Lua function of a geometry that needs the Lua state to ask for replacements. The plain
// values, which need none, go through ownGeometry.
template <double (*geometry)(lua_State*, Node&)>
int geometryOperation(lua_State* state) {
    lua::pushNumber(state, geometry(state, lua::get<Node>(state, 1)));
    return 1;
}

// The position is the centre, so half the width lies on each side: a position.x of 100 and a width
// of 40 give a left of 80 and a right of 120.
double askedLeft(lua_State* state, Node& node) {
    return node.position.x - askWidth(state, node) / 2;
}
double askedRight(lua_State* state, Node& node) {
    return node.position.x + askWidth(state, node) / 2;
}
// Top is the smaller y, as y grows downwards: a position.y of 50 and a height of 20 give a top of
// 40 and a bottom of 60.
double askedTop(lua_State* state, Node& node) {
    return node.position.y - askHeight(state, node) / 2;
}
double askedBottom(lua_State* state, Node& node) {
    return node.position.y + askHeight(state, node) / 2;
}

// Takes a point relative to the node's centre. A replaced `hit` is not looked for here, so a
// replacement can call this one for the usual answer.
int hit(lua_State* state) {
    Node& node = lua::get<Node>(state, 1);
    lua_pushboolean(state, askedHit(state, node, {luaL_checknumber(state, 2), luaL_checknumber(state, 3)}));
    return 1;
}

int absolutehit(lua_State* state) {
    Node& node = lua::get<Node>(state, 1);
    // Moves the point into the node's own terms by taking off its absolute position. A point at
    // (120, 80) on a node at (100, 70) becomes (20, 10), which hits if the node is at least 40
    // wide and 20 high. Scales play no part in this.
    const Point relative{luaL_checknumber(state, 2) - askChain(state, node, "absolutex", chainedAbsolutex),
                         luaL_checknumber(state, 3) - askChain(state, node, "absolutey", chainedAbsolutey)};
    if (callReplacement(state, node, "hit", {relative.x, relative.y})) {
        // Any result but nil and false counts as a hit, by Lua's rule, so even 0 does. The script
        // gets a real boolean.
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

using Slots = Node::Replacements;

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

// A named array because it serves as a template argument of newNode, for which C++ does not accept
// a string literal.
constexpr char kObjectName[] = "object_base";

// Constructors make the package's own nodes; those that read a picture or lay out a text spend as they do.
constexpr Member kObjectModule[] = {{"new", newNode<Node, kObjectName>, kReads, kFree}};

} // namespace

// A name may stand in kNode several times, told apart by its kind: reading `press` as a method
// gives the node input, while assigning to `press` puts a replacement on that node. A new entry
// must therefore differ from the others in name or kind.
void declareObjectClass(lua_State* state) {
    declareNodeClass<Node>(state, "object", kNode);
}

const Declaration kObjectModuleDeclaration{"object", Declaration::Of::module, kObjectModule};

} // namespace vosa::script::types
