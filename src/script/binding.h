#pragma once

#include "base/color.h"
#include "base/rates.h"
#include "base/scope_exit.h"
#include "content/models/obj_loader.h"
#include "host/log.h"
#include "lua/class.h"
#include "lua/table.h"
#include "scene/asset_source.h"
#include "scene/easing.h"
#include "scene/gl/texture.h"
#include "scene/image_source.h"
#include "scene/matrix.h"
#include "scene/node.h"
#include "script/declaration.h"

#include <concepts>
#include <functional>

// The one way that this runtime shows C++ to a package: a module is a table of constructors and functions, and a node
// class is a lua::Class on which a script may also set the node's callbacks and fields of its own. Everything below is
// used by the files of types/, one for each module and class, and by the content family's bindings.
namespace vosa::lua {

// A node goes out as the most derived class that is bound for it, so that a button made in C++ still clicks.
template <std::derived_from<scene::Node> T>
struct Stack<std::shared_ptr<T>> {
    static std::shared_ptr<T> get(lua_State* state, int index) {
        if (lua_isnoneornil(state, index))
            return nullptr;
        T& node = lua::get<T>(state, index);
        return {ownerOf(state, index), &node};
    }
    static void push(lua_State* state, const std::shared_ptr<T>& node) {
        scene::Node* base = node.get();
        if (!base)
            return lua_pushnil(state);
        pushDynamic(state, downcastsOf<scene::Node>, typeid(*base), typeOf<scene::Node>, base, node);
    }
};

// "#" and six hexadecimal digits, a colour record of a node, or a table of three channels from 0 to 1, by index or by
// name.
template <>
struct Stack<Color> {
    static Color get(lua_State* state, int index);
    static void push(lua_State* state, Color color);
};

// The channels that a table holds itself, as `Stack<Color>` reads them but past any metatable, so that reading them
// runs no script: for what is read while the scene draws.
Color ownChannels(lua_State* state, int index);

// A colour member of a node goes out as its own record, so that `r.color.blue = 1` and a tween of it change what is
// drawn. Any field of type Color that a class binds is one.
template <>
void pushInPlace<Color>(lua_State* state, const std::shared_ptr<void>& owner, Color& member);

// The channel that a key of a colour record names, by name or by its place from 1, or none.
double Color::*channelOf(lua_State* state, int index);

// A texture comes from its handle, from a node that shows one, or from the GL name under which the package made it
// (see `keepNamed`).
template <>
struct Stack<std::shared_ptr<scene::Texture>> {
    static std::shared_ptr<scene::Texture> get(lua_State* state, int index);
    static void push(lua_State* state, const std::shared_ptr<scene::Texture>& texture);
};

template <>
struct Stack<scene::Texture> {
    static bool is(lua_State* state, int index);
    static scene::Texture& get(lua_State* state, int index);
};

template <>
struct Stack<Point> {
    static Point get(lua_State* state, int index);
};

} // namespace vosa::lua

namespace vosa::script {

// Spends the layout of a text that the text library lays out for a package, before it is laid out, as a label's:
// refuses one with more marks on one character than a stream-safe text may have, and spends its bytes and the
// square of its changes of direction from the budget.
void spendOnLayout(lua_State* state, int index, std::string_view text);

// The text at the index, refused as `spendOnLayout` refuses it, whose layout the caller's row has paid for by
// `layoutCost`, before the call.
std::string layoutText(lua_State* state, int index);
std::int64_t layoutCost(lua_State* state, int index);

// What drawing over the whole of the viewport that is set costs, spent before it is drawn: a member that fills it.
std::int64_t viewportCost(lua_State* state);

// The pixels that a draw may cover: the viewport, within the scissor's box where it is on, and within the framebuffer
// where it is the package's.
std::int64_t coverablePixels(lua_State* state);

// What a draw of so many vertices through the program in use costs, over the pixels that it may cover, spent before it
// is drawn: by the work of the program's shaders where it is the package's, and as `viewportCost` where it is not.
std::int64_t programDrawCost(lua_State* state, std::int64_t vertices);

// What clearing the framebuffer that is bound costs, by its pixels.
std::int64_t clearCost(lua_State* state);

// The cost of a member that lays out the text at the index and does nothing else that grows.
template <int index>
std::int64_t layoutCostOf(lua_State* state) {
    return layoutCost(state, index);
}

// A node class: a script may add fields to its objects, and gets each as the most derived class bound. What its
// members may change is their rows' access.
template <class T, class Base = void>
lua::Class<T> nodeClass(lua_State* state, const char* name) {
    lua::Class<T> bound(state, name);
    if constexpr (!std::is_void_v<Base>)
        bound.template extends<Base>();
    else
        bound.extensible();
    bound.template downcastFrom<scene::Node>();
    return bound;
}

// A class of its rows, made in the state with the type's name, which the package sees in errors.
template <class T>
void declareClass(lua_State* state, const char* name, std::span<const Member> members) {
    static const Declaration declaration{name, Declaration::Of::type, members};
    lua::Class<T>(state, name);
    declareMembers(state, lua::typeOf<T>, declaration);
}

// A type whose handles' metatable is its rows, each a metamethod, with no members looked up by name: made in the state
// before any handle of it is pushed.
template <class T>
void declareMetatable(lua_State* state, const char* name, std::span<const Member> members) {
    static const Declaration declaration{name, Declaration::Of::type, members};
    lua::typeOf<T>.name = name;
    lua::newMetatable(state, lua::typeOf<T>);
    lua_pop(state, 1);
    declareMembers(state, lua::typeOf<T>, declaration);
}

// A node class of its rows, after those that it takes over from its base.
template <class T, class Base = void>
void declareNodeClass(lua_State* state, const char* name, std::span<const Member> members = {}) {
    static const Declaration declaration{name, Declaration::Of::type, members};
    nodeClass<T, Base>(state, name);
    declareMembers(state, lua::typeOf<T>, declaration);
}

// The same as rows: the getter and the setter of a Property member.
template <class T, auto member>
double numberOf(T& object) {
    return (object.*member).get();
}

template <class T, auto member>
void setNumberOf(T& object, double value) {
    object.*member = value;
}

// A data member as rows. One that is a record changes in place, and is frozen as it is read where the object may not be
// changed.
template <class T, auto member>
int recordOf(lua_State* state) {
    T& object = lua::get<T>(state, 1);
    lua::pushInPlace(state, lua::ownerOf(state, 1), object.*member);
    if (refusedChange(state, 1))
        lua::freeze(state, -1);
    return 1;
}

template <class T, auto member>
using MemberOf = std::remove_cvref_t<decltype(std::declval<T&>().*member)>;

template <class T, auto member>
void assignMember(T& object, const MemberOf<T, member>& value) {
    object.*member = value;
}

// A boolean or a plain number as rows.
template <class T, auto member>
MemberOf<T, member> valueOf(T& object) {
    return object.*member;
}

// A swipe's direction goes to a script as a record of `x` and `y`, where a point goes as two numbers.
struct Direction {
    Direction(Point speed) : x(speed.x), y(speed.y) {} // NOLINT(google-explicit-constructor): a point becomes one
    double x;
    double y;
};

// Where a script's `add` puts a child among those of the node's `childHolder`: at a position from 1 to one past the
// last, or on top when none is given. Any other number, or a fraction, is refused: it would pick a place that was not
// meant.
std::size_t childIndexArgument(lua_State* state, int index, const scene::Node& parent);

// Where a child goes, to a script: its position from 1, or nil for on top of the others.
struct ChildPosition {
    ChildPosition(std::size_t index) : index(index) {} // NOLINT(google-explicit-constructor): an index becomes one
    std::size_t index;
};

namespace detail {

inline int pushArguments(lua_State*) {
    return 0;
}

template <class A, class... Rest>
int pushArguments(lua_State* state, const A& first, const Rest&... rest) {
    int count = 1;
    if constexpr (std::is_same_v<A, Point>) {
        lua::push(state, first.x);
        lua::push(state, first.y);
        count = 2;
    } else if constexpr (std::is_same_v<A, Direction>) {
        lua_createtable(state, 0, 2);
        lua::pushNumber(state, first.x);
        lua_setfield(state, -2, "x");
        lua::pushNumber(state, first.y);
        lua_setfield(state, -2, "y");
    } else if constexpr (std::is_same_v<A, ChildPosition>) {
        if (first.index == scene::Node::kOnTop)
            lua_pushnil(state);
        else
            lua_pushinteger(state, static_cast<lua_Integer>(first.index) + 1);
    } else if constexpr (std::is_same_v<A, host::KeyEvent>) {
        lua_createtable(state, 0, 2);
        lua_pushinteger(state, first.code);
        lua_setfield(state, -2, "code");
        lua::push(state, first.text);
        lua_setfield(state, -2, "text");
    } else if constexpr (std::is_same_v<A, scene::Pinch>) {
        for (const double value : {first.centre.x, first.centre.y, first.distance, first.angle})
            lua::push(state, value);
        count = 4;
    } else {
        lua::push(state, first);
    }
    return count + pushArguments(state, rest...);
}

// Reads the hook back, from the fields that keep what the script gave.
int readHook(lua_State* state, const char* name);
void keepHook(lua_State* state, const char* name);

void logFailure(lua_State* state, std::string_view hook, std::string_view error);

// What the slot of a callback or a replaced operation of a node that the package did not make held before the package
// first set it, and what the package set last: `restore` puts the first back as the package goes, unless the slot holds
// something else by then.
struct KeptCallback {
    std::weak_ptr<scene::Node> node;
    std::shared_ptr<void> held; // the two callbacks
    std::function<void()> restore;
};
// The callback kept for the slot of this node, or null.
KeptCallback* keptCallback(lua_State* state, const scene::Node& node, const void* slot);
KeptCallback& keepCallback(lua_State* state, const void* slot, KeptCallback kept);

// Sets a callback or a replaced operation by `set`, keeping the app's own where the node is not the package's. What
// the slot holds when `set` ends is the package's last, also when `set` raised after the slot took it, as a refusal
// of memory does: the app's own still comes back as the package goes.
template <class Slot, class Held, class Set>
void setKeeping(lua_State* state, scene::Node& node, Slot& slot, Held (*current)(const Slot&),
                void (*assign)(Slot&, Held), Set set) {
    if (isOwn(node)) {
        set();
        return;
    }
    using Pair = std::pair<Held, Held>; // the app's own, and the package's last
    KeptCallback* kept = keptCallback(state, node, &slot);
    if (!kept) {
        auto held = std::make_shared<Pair>(current(slot), Held());
        auto restore = [weak = std::weak_ptr<scene::Node>(node.shared()), &slot, pair = held.get(), current, assign] {
            if (weak.lock() && current(slot) == pair->second)
                assign(slot, pair->first);
        };
        kept = &keepCallback(state, &slot, {node.shared(), std::move(held), std::move(restore)});
    }
    const Held before = current(slot);
    const ScopeExit noteLast([&slot, current, &before, pair = std::static_pointer_cast<Pair>(kept->held)] {
        if (!(current(slot) == before))
            pair->second = current(slot);
    });
    set();
}

} // namespace detail

// Gives the nodes that the package did not make their own callbacks and operations back, as it goes: the package's
// would call into a state that is closed.
void restoreTheAppsOwn(lua_State* state);

// A line that a package has the app log, kept to its first 64 KiB, longer than any that the app writes: the pieces are
// appended in turn, and the rest is counted, so that the line says how much it left out.
class LogLine {
public:
    static constexpr std::size_t kLongest = rates::kLongestLogLine;

    LogLine& operator<<(std::string_view piece);
    std::string text() const;
    std::size_t length() const { return length_; }

private:
    std::string kept_;
    std::size_t length_ = 0;
};

// Logs a line for the package of the state, as its pieces in turn, cut as a LogLine is: what one package has the app
// log is bounded in a frame and in all (`rates::kMostLoggedInFrame`), past which its lines are left out and the
// log says so once. A state that is closed or stopped, as null, logs its line within the cut alone.
void logFor(lua_State* state, host::LogLevel level, std::initializer_list<std::string_view> pieces);

// What counts the app's own lines while the package's calls run, in the same bounds.
host::LogAccount* logAccountOf(lua_State* state);
void logFor(lua_State* state, host::LogLevel level, const LogLine& line);

// Makes the record of what the package has logged, as its state is opened.
void openPackageLog(lua_State* state);

// Calls a script function as a method of the node, with the callback's arguments after it. A failure is logged, and
// once the node's state is closed nothing is called.
template <class T, class R, class... A>
Callback<R(A...)> methodCall(T& node, lua::Value function, const char* name) {
    return [&node, function = std::move(function), name](A... arguments) -> R {
        const auto self = std::static_pointer_cast<T>(node.shared());
        const auto called = function.call([&](lua_State* state) {
            lua::push(state, self);
            return 1 + detail::pushArguments(state, arguments...);
        });
        if (!called)
            detail::logFailure(function.state(), name, called.error());
        if constexpr (!std::is_void_v<R>)
            return called.value_or(false);
    };
}

namespace detail {

// Sets the callback to call the function at stack index 2 as a method of the node, with the arguments pushed as these
// types, or empties it for nil. The script reads the function back.
template <class T, class R, class... Pushed, class Slot>
void setCallback(lua_State* state, T& node, Slot& slot, const char* name) {
    if (!lua_isnil(state, 2))
        luaL_checktype(state, 2, LUA_TFUNCTION);
    slot = lua_isnil(state, 2) ? Slot() : Slot(methodCall<T, R, Pushed...>(node, lua::Value(state, 2), name));
    keepHook(state, name);
}

} // namespace detail

namespace detail {

template <class Slot>
Slot heldSlot(const Slot& slot) {
    return slot;
}

template <class Slot>
void putSlot(Slot& slot, Slot held) {
    slot = std::move(held);
}

// Sets the node's callback to the function at stack index 2, keeping the app's own where the node is not the
// package's.
template <class T, class... Pushed, class R, class... A, class C>
void setHook(lua_State* state, const char* name, Callback<R(A...)> C::*member) {
    T& node = lua::get<T>(state, 1);
    using Slot = Callback<R(A...)>;
    setKeeping(state, node, node.*member, heldSlot<Slot>, putSlot<Slot>, [&] {
        if constexpr (sizeof...(Pushed) == 0)
            setCallback<T, R, A...>(state, node, node.*member, name);
        else
            setCallback<T, R, Pushed...>(state, node, node.*member, name);
    });
}

} // namespace detail

// The rows of a hook: it reads back what the script set, under the row's name, and sets the callback, as `hook` does.
// Setting one on any node is open to a package; on the app's, the app's own comes back as the package goes.
int hookOf(lua_State* state);

template <class T, auto member, class... Pushed>
int setHookOf(lua_State* state) {
    detail::setHook<T, Pushed...>(state, runningMember(state).name, member);
    return 0;
}

namespace detail {

inline Callback<void()> drawHookCallback(const scene::DrawHook& hook) {
    return hook.callback();
}

inline void setDrawHook(scene::DrawHook& hook, Callback<void()> held) {
    hook = std::move(held);
}

} // namespace detail

// The same as a setter row, for a hook that runs while the scene draws, which the node must see being set.
template <class T, scene::DrawHook scene::Node::*member>
int setDrawHookOf(lua_State* state) {
    T& node = lua::get<T>(state, 1);
    const char* name = runningMember(state).name;
    detail::setKeeping(state, node, node.*member, detail::drawHookCallback, detail::setDrawHook, [&] {
        Callback<void()> callback;
        detail::setCallback<T, void>(state, node, callback, name);
        node.*member = std::move(callback);
    });
    return 0;
}

namespace detail {

// Sets a callback slot of any signature, as `setCallback` does.
template <class Slot>
struct SlotSignature;

template <class R, class... A>
struct SlotSignature<Callback<R(A...)>> {
    template <class T, class... Pushed, class Slot>
    static void set(lua_State* state, T& node, Slot& slot, const char* name) {
        if constexpr (sizeof...(Pushed) == 0)
            setCallback<T, R, A...>(state, node, slot, name);
        else
            setCallback<T, R, Pushed...>(state, node, slot, name);
    }
};

} // namespace detail

// The setter row of an operation that a script may replace on one instance by assigning a function to its name: the
// tree and the scene call that in place of the node's own. Reading the name gives the replacement, or else the method.
// On a node that the package did not make, the node's own comes back as the package goes, as a callback's does.
template <class T, auto member, class... Pushed>
int replaceOf(lua_State* state) {
    T& node = lua::get<T>(state, 1);
    const char* name = runningMember(state).name;
    auto& slot = node.replacements().*member;
    using Slot = std::remove_cvref_t<decltype(slot)>;
    detail::setKeeping(state, node, slot, detail::heldSlot<Slot>, detail::putSlot<Slot>,
                       [&] { detail::SlotSignature<Slot>::template set<T, Pushed...>(state, node, slot, name); });
    return 0;
}

// A table of `width` and `height`.
void pushSize(lua_State* state, Size size);

// Pushes the handle of a package's node and then the table of the fields that the package gave it: true when it has
// one, which is on top.
bool pushNodeFields(lua_State* state, scene::Node& node);

// The curve of one of animator2's easing functions at a stack index, or null for any other value.
const scene::Easing* easingArgument(lua_State* state, int index);

// Pushes animator2's easing function of a curve.
void pushEasingFunction(lua_State* state, const scene::Easing& easing);

// The same as rows.
template <class T, auto member>
int easingOf(lua_State* state) {
    pushEasingFunction(state, lua::get<T>(state, 1).*member);
    return 1;
}

template <class T, auto member>
int setEasingOf(lua_State* state) {
    const scene::Easing* easing = easingArgument(state, 2);
    luaL_argexpected(state, easing, 2, "one of the easing functions of animator2");
    lua::get<T>(state, 1).*member = *easing;
    return 0;
}

// The factors that GL can blend what is drawn into with. What is drawn may also have GL_SRC_ALPHA_SATURATE.
inline constexpr GLenum kBlendFactors[] = {GL_ZERO,           GL_ONE,
                                           GL_SRC_COLOR,      GL_ONE_MINUS_SRC_COLOR,
                                           GL_DST_COLOR,      GL_ONE_MINUS_DST_COLOR,
                                           GL_SRC_ALPHA,      GL_ONE_MINUS_SRC_ALPHA,
                                           GL_DST_ALPHA,      GL_ONE_MINUS_DST_ALPHA,
                                           GL_CONSTANT_COLOR, GL_ONE_MINUS_CONSTANT_COLOR,
                                           GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA};

// Raises the message as a script error, with the trace of the calls that led to it and no position before it.
int raiseError(lua_State* state, const std::string& message);

// The families of modules, each a list of its types in the order of registration (types/registry.cpp).
void bindNodes(lua_State* state);
void bindAnimator(lua_State* state);
void bindGl(lua_State* state);
void bindWidgets(lua_State* state);
void bindContent(lua_State* state);
void bindLoaders(lua_State* state);
void bindModels(lua_State* state);
void bindDrawing(lua_State* state);
void bindScrollers(lua_State* state);
void bindControls(lua_State* state);

// The archive of the package that is being built, or nil.
void pushZipfile(lua_State* state);

// A texture goes out as a handle that shares it, and comes back from one, from a node that shows one or from its name.
std::shared_ptr<scene::Texture> textureArgument(lua_State* state, int index);

// The texture that the node at a stack index shows, as its `texture_id` gives it, for any node that has one (a layer, a
// label, a circle, a button, an image or a view of one); null for a node that shows none, and for any other value.
std::shared_ptr<scene::Texture> textureOfNode(lua_State* state, int index);

// The GL objects that a package makes go to it as their names, as GL gives them. Each kind of name leads back to the
// handles of what it made, which keep the objects and the memory charged for them until the state closes, or until
// the package deletes a texture.
enum class Named { texture, program, framebuffer };

// Pushes the table from the names of that kind to the handles.
void pushNames(lua_State* state, Named kind);

// Keeps the handle on top of the stack under the name, and leaves the name there in its place.
void keepNamed(lua_State* state, Named kind, GLuint name);

// A texture that a node shows goes to the package as its GL name, as a texture that the package made does, and the name
// leads back to it wherever a texture is asked for, for as long as it lives. It gives GL no more than the texture's
// handle would: the package may bind or delete it only if it pays for its pixels. Nil for none.
void pushTextureName(lua_State* state, const std::shared_ptr<scene::Texture>& texture);

void bindShownTextures(lua_State* state);

// `texture_id` as rows: the name of the texture that the node's `shown` gives, and a setter that has its `show` show
// another.
template <class T, auto shown>
int textureIdOf(lua_State* state) {
    pushTextureName(state, (lua::get<T>(state, 1).*shown)());
    return 1;
}

template <class T, auto show>
int setTextureIdOf(lua_State* state) {
    (lua::get<T>(state, 1).*show)(lua::get<std::shared_ptr<scene::Texture>>(state, 2));
    return 0;
}

// The texture that the name was given out for, if it still lives and has that name, or null.
std::shared_ptr<scene::Texture> shownTexture(lua_State* state, GLuint name);

// Pushes the handle kept under the name, or nil when the package made no such object.
void pushNamed(lua_State* state, Named kind, GLuint name);

// Lets go of the handle kept under the name, if any.
void forgetNamed(lua_State* state, Named kind, GLuint name);

// The source of a picture: a bitmap of the package's own (its kind "bitmap"), or else the name of an entry of the
// package, or of an asset. It is good for as long as the bitmap stays on the stack.
scene::ImageSource imageArgument(lua_State* state, int index);

// The name of a file or an archive's entry, cut where it is longer than any can be.
std::string fileNameArgument(lua_State* state, int index);

// A model definition as a script gives it: `meshes`, each with `faces`, each a list of vertex records with `vertex`,
// `normal` and `texture`, whose numbers come as lists.
content::ModelDefinition modelDefinition(lua_State* state, int index);

// Pushes the record of a model file as `obj_loader.load` gives it.
void pushLoadedMesh(lua_State* state, const content::LoadedMesh& mesh);

// Pushes a matrix of `matrix2`: a record whose `cols` are its columns.
void pushMatrixRecord(lua_State* state, const scene::Matrix& elements);

// The columns of a matrix of `matrix2`, a list of four lists of four numbers, each a column from its top row.
scene::Matrix matrixColumns(lua_State* state, int index);

} // namespace vosa::script
