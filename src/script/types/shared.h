#pragma once

#include "base/callback.h"
#include "base/time.h"
#include "host/bitmap.h"
#include "host/fonts.h"
#include "lua/memory.h"
#include "lua/protect.h"
#include "scene/fbo_object.h"
#include "scene/gl/glib.h"
#include "scene/make.h"
#include "script/binding.h"
#include "widgets/containers/lazy_content.h"
#include "widgets/containers/transition.h"
#include "widgets/controls/button.h"
#include "widgets/controls/circle_button.h"

#include <glm/gtc/type_ptr.hpp>

#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace vosa::content {
class Particles;
} // namespace vosa::content

// What several of the Lua types' files share, such as how their arguments are read and what laying out a text costs,
// written in the files of shared/ by topic. Each type's own functions and its table of rows stand in its own file
// beside this one.
namespace vosa::script::types {

// A size from two optional arguments, the screen's by default.
Size sizeArgument(lua_State* state, int index);

// The size of a layer, whose sides become a texture's: each a number of pixels from 0 to the largest that a texture may
// have. A fraction is cut off when the texture is made. It is refused where it is given: to `new`, to `resize`, or to
// a side of the layer's `size`.
bool isLayerSide(double side);
std::string notALayerSide(double side);
Size layerSizeArgument(lua_State* state, int index);

std::string identifierArgument(lua_State* state, int index, const char* otherwise);

inline constexpr const char* kLongIdentifier = "an identifier may have at most 65536 bytes";

// The shader form of a node's matrix.
scene::Mat4 glCopy(const scene::Matrix& matrix);

// The node's own list of children, which a script edits as it would a table of them, with `table.remove`,
// `table.insert`, indexing and `#`. A child taken out that way is not told, and goes when nothing holds it.
struct ChildList {
    std::shared_ptr<scene::Node> node;
};

// A node given as a child, its type checked before its owner is looked up.
std::shared_ptr<scene::Node> childArgument(lua_State* state, int index);

// A camera goes to a script as a record that it may read and hand back to a node, never change: nodes share it.
std::shared_ptr<scene::Camera> cameraRecord(const std::shared_ptr<const scene::Camera>& camera);

// A plain node of the class, of an identifier and a size, each with its default.
template <class T, const char* otherwise>
int newNode(lua_State* state) {
    lua::push(state, scene::make<T>(identifierArgument(state, 1, otherwise), sizeArgument(state, 2)));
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

CircleArguments circleArguments(lua_State* state);

// What a package gets in place of a picture or a layer that cannot be shown: a plain grey rectangle of the screen's
// size, which has none of their members.
void pushShown(lua_State* state, const std::shared_ptr<scene::Node>& made, bool shows);

template <class T>
int newImage(lua_State* state) {
    const auto image = scene::make<T>(imageArgument(state, 1));
    pushShown(state, image, !image->failed());
    return 1;
}

host::Font fontArgument(lua_State* state, int index);
double textSizeArgument(lua_State* state, int index, double otherwise);

// The layout of one cluster takes time that grows faster than its marks, so a text that stacks more of them on one
// character than a stream-safe text may is refused, whatever its length; and the layout of a line, with the square of
// the changes of direction in it, which are spent so. The look costs an instruction a byte.
std::int64_t lookCost(std::string_view text);
void refuseUnsafe(lua_State* state, int index, std::string_view text);

// The text at the index, or an empty one for any other value, which the function refuses or lays out as nothing: what
// a sizer reads, before the function checks its arguments.
std::string_view textAt(lua_State* state, int index);

// The size at the index, or the one it stands for when it is missing, as `textSizeArgument` takes it; 0 for one that
// it refuses.
double textSizeAt(lua_State* state, int index, double otherwise);

// What laying out a line of the text at its size costs, spent before it is laid out: the look at its clusters and its
// changes of direction, and the layout by its bytes. Nothing for a line that `lineArgument` refuses by its length.
std::int64_t lineCost(std::string_view text, double size);

std::string lineArgument(lua_State* state, int index, double size);

// A label's text: a line that fits the widest one that a label renders, which is refused rather than cut.
std::string labelText(lua_State* state, int index, double size, const host::Font& font);

// Colours of rich text come packed as the host's, alpha over blue, green and red, signed or not: -1 is white and
// -16777216 black.
host::Rgba packedColor(lua_State* state, int index, lua_Integer otherwise);

// The renderer's operations take, from `first` on: text, pixel width, colour, background, size, font and line
// spacing; with a shadow, then its radius, x, y and colour, and the gravity. They give a picture, or nil and why not.
enum class Shadowed { no, yes };

// The platform's renderer, which the left-aligned module `textview_render2` gives, also takes a colour as "#" and six
// digits; the older one takes only packed numbers.
enum class Renderer { platform, older };

int renderRichText(lua_State* state, int first, Shadowed shadowed, Renderer form);

template <Shadowed shadowed, Renderer form, int first>
int renderHtml(lua_State* state) {
    return renderRichText(state, first, shadowed, form);
}

// ---- The controls, carousels and dialogs of the widgets that a package may use: none of them reaches a store, a
// file, a request or a device.

// A value that stands for the package's state, nil once that is closed or stopped.
lua::Value stateAnchor(lua_State* state);

// Calls a function that the package keeps in a field of the node as a plain function, with the arguments that
// `pushArguments` pushes. Nothing when there is none; a failure is logged.
template <class F>
void callField(const lua::Value& anchor, scene::Node& node, const char* name, F pushArguments) {
    lua_State* state = anchor.state();
    if (!state)
        return;
    const auto called = lua::protect(state, [&](lua_State* inner) {
        if (!pushNodeFields(inner, node) || lua_getfield(inner, -1, name) != LUA_TFUNCTION)
            return;
        const int fields = lua_gettop(inner) - 1;
        lua_call(inner, pushArguments(inner, fields), 0);
    });
    if (!called)
        detail::logFailure(state, name, called.error());
}

// A number that picks an item, so that a fraction would pick one that was not meant.
int itemNumber(lua_State* state, int index, lua::Range range);

// Transitions: tables of `name`, `show` and `hide` lists of entries, and `reverse_draw`.
widgets::Transition transitionArgument(lua_State* state, int index);
void pushTransition(lua_State* state, const widgets::Transition& transition);

// What an item of a package's carousel loads and unloads, as its own fields describe: near the centre,
// `load_content` runs while the item has no `content`, and far from it `unload_content` while it has one.
std::shared_ptr<widgets::LazyContent> packageItemContent(lua_State* state, scene::Node& item);

// For `widgets::Carousel`, `CarouselVertical` and `CarouselTimepicker`: a carousel of the package's, and its module's
// transitions, each a table that `setTransition` takes.
template <class T>
int newCarousel(lua_State* state);
template <class T>
void openCarousel(lua_State* state, int module);
// For `widgets::Carousel` and `CarouselVertical`.
template <class T>
int moveto(lua_State* state);

// The dialogs draw in the app's own pictures and take their font and texts from the parent context: its
// `fonts.helvetica_thin`, or the host's default font where it has none.
host::Font dialogFont(lua_State* state, int parent);

// A dialog's text, which its widget lays out with the text library: spent as a label's text is, before it is.
std::string dialogText(lua_State* state, int index);
std::optional<std::string> optionalText(lua_State* state, int index);

// Gives nodes of a dialog to a package as fields of the node that holds them.
void keepFields(lua_State* state, const std::shared_ptr<scene::Node>& holder,
                std::initializer_list<std::pair<const char*, std::shared_ptr<scene::Node>>> fields);

// ---- GL, matrices and bitmaps.

// A program that a script linked, deleted when the last handle goes.
struct LinkedProgram {
    scene::ProgramHandle handle;
    // What one run of each of its shaders costs, in the units of script/shader_work.h.
    std::int64_t vertexWork = 0;
    std::int64_t fragmentWork = 0;
};

// A framebuffer and its texture, made for a script.
struct ScriptTarget {
    scene::RenderTarget target;
};

// Keeps one viewport, to set again later.
struct ViewportKeeper {
    GLint slot[4] = {};
};

// The registry's key of the texture that the package bound last by its handle.
extern const char kBoundByHandle;

// Whether the package pays for the texture's pixels, as it does for those of its own nodes, and not the app.
bool isOwnTexture(const scene::Texture& texture);

GLint glInteger(GLenum name);

GLint viewportPlace(lua_State* state, int index);
GLsizei viewportSide(lua_State* state, int index);

void printMatrix(const scene::Mat4& matrix);

// Nil and the message.
int failed(lua_State* state, const std::string& message);

// The program's name; it lasts as long as the package. A source is bounded, and spends about what the driver's
// compiler takes, before it is compiled.
int createProgram(lua_State* state);

template <class Vector, int value>
Vector filledVector() {
    return Vector(value);
}

template <class Vector>
int vectorColumns(lua_State* state) {
    Vector& vector = lua::get<Vector>(state, 1);
    lua::push(state,
              lua::Array::inPlace<float>(lua::ownerOf(state, 1), std::span(glm::value_ptr(vector), Vector::length())));
    return 1;
}

// A bitmap made for the script, whose pixels count in its memory while it holds them: from the charge taken before it
// was made, or else from now on.
int pushBitmap(lua_State* state, host::Bitmap bitmap, std::shared_ptr<const lua::MemoryCharge> taken = nullptr);

// The pixels of a bitmap of that size, or 0 for a size that no bitmap has, which the host refuses as it does.
std::int64_t pixelsOf(double width, double height);

// The pixels of a bitmap that the package asks for by its size, charged to its memory before any of it is made: one
// that would pass the limit is never made. Its row spends its making from the budget at an instruction a pixel, before
// this. Null for a size that no bitmap has.
std::shared_ptr<const lua::MemoryCharge> chargeBeforeMaking(lua_State* state, double width, double height,
                                                            int bitsPerPixel);

// What making a bitmap of the size that the arguments at `width` and `width + 1` give costs: nothing where they are not
// numbers, which the function refuses.
template <int width>
std::int64_t madeCost(lua_State* state) {
    if (lua_type(state, width) != LUA_TNUMBER || lua_type(state, width + 1) != LUA_TNUMBER)
        return 0;
    return pixelsOf(lua_tonumber(state, width), lua_tonumber(state, width + 1)) * rates::kInstructionsPerPixel;
}

// A new bitmap's making, spent by its size before it is made.
inline constexpr Cost kNewBitmap = Cost::fromArguments(madeCost<1>);

int failedBitmap(lua_State* state, Result<host::Bitmap> bitmap);

// An empty bitmap of 32 bits a pixel, or of 8 when asked. Each argument is tested in turn, and the first that is
// wrong is told.
int newWithSize(lua_State* state);
int loadBitmapFromData(lua_State* state);

// Into the texture that is bound, which the caller has chosen, and which must be one of its own: its pixels are
// charged to it as the texture's are.
int texImage(lua_State* state);

// ---- The buttons, sprites and spinners of the widgets.

// A texture to share: an image's or a button's, or one that a script has.
std::shared_ptr<scene::Texture> sharedTexture(lua_State* state, int index);

// A button that shows the picture of the node at a stack index, at the node's size.
std::shared_ptr<widgets::Button> viewOf(lua_State* state, int index);

// A round button's tint as a script reads, writes and tweens it: the disc's colour with its own `alpha`.
struct Tint {
    std::shared_ptr<widgets::CircleButton> button;
};

// ---- The scroll containers.

// A scroll container of a package's, for `widgets::Scrollable` and `MaskedScrollable`, which also drives the lazy
// content of the package's own children, writes their `distance`, and tells one with an `isinView` hook when it comes
// into view.
template <class T>
int newScroller(lua_State* state);

// ---- Views of other nodes.

// A view of an image node's picture, which shares its texture.
template <class T>
std::shared_ptr<T> newImageView(scene::Image& image) {
    return scene::make<T>(image);
}

// ---- The loaders of package modules.

// What the log says of an archive that cannot be opened.
extern const char* const kOpenFailed;

// The parameters of a loader, as the script gave them: a list, kept by the loader.
int countOf(lua_State* state, const lua::Value& parameters);

// A script may make the list as long as it likes, and the stack must have room for all of it.
int pushParameters(lua_State* state, const lua::Value& parameters);

// Takes the values from a stack index on as a list.
lua::Value collect(lua_State* state, int first);

// Who asked for a loader's work. Where a call of the package's asked, a stop in the work goes on up to that call, which
// logs it; where the app asked, the loader's own line is all that says why it failed.
enum class Caller : std::uint8_t { package, app };

// Runs the module `source` of the archive with the parameters: the node that it builds, or an empty one.
std::shared_ptr<scene::Node> zipRequire(lua_State* state, const std::string& zipPath, const std::string& source,
                                        const lua::Value& parameters, Caller caller);

// ---- Integer arrays.

// The elements, each a signed 32-bit integer. A script reads and writes them through `data`, and each access is
// checked.
struct IntElements {
    std::vector<std::int32_t> values;
};

struct IntArray {
    IntElements data;
};

// ---- Lua's own libraries, where a row replaces one of their functions.

// Calls the library's own function, the row's second upvalue, which takes none of its own, on the closure's frame:
// so the library's errors name the function as a script knows it, as `coroutine.resume` or `load`, and a call costs no
// level of the C stack more than the library's.
int callLibrary(lua_State* state);

// The other ways to catch an error, `coroutine.resume`, `coroutine.close` and `load` with a reader function, whose
// failure is a false first result: once the budget is spent, they raise its error.
int catching(lua_State* state);

// ---- The effects, their grids and their particles.

// A side of an effect's target that no framebuffer has, which makes none.
inline constexpr int kUnmade = std::numeric_limits<int>::max();

// What an effect's constructor gives: the object, or nil and the message.
template <class T>
int pushMade(lua_State* state, Result<T> made) {
    if (!made) {
        lua_pushnil(state);
        lua::push(state, made.error());
        return 2;
    }
    lua::push(state, std::make_shared<T>(std::move(*made)));
    return 1;
}

// A failure to make a framebuffer is an error of the script's, while a bloom's arguments are answered with nil and
// what is wrong with them.
template <class T>
int pushOrRaise(lua_State* state, Result<T> made) {
    if (!made)
        return luaL_error(state, "%s", made.error().c_str());
    return pushMade(state, std::move(made));
}

// A grid made for the script, whose vertices and indices count in its memory while it holds it: from the charge taken
// before it was made.
template <class T>
int pushCharged(lua_State* state, Result<T> made, std::shared_ptr<const lua::MemoryCharge> taken) {
    const int pushed = pushMade(state, std::move(made));
    if (pushed == 1 && taken)
        lua::charge(state, {-1}, std::move(taken));
    return pushed;
}

// The sides of a blur's target at a stack index and the next, and its margin, none when it is not given.
PixelSize pixelSize(lua_State* state, int index);
int margin(lua_State* state, int index);
scene::Channels channels(lua_State* state, int index);

// The wider form of a shader's matrix, which the effects draw with.
scene::Matrix wide(const scene::Mat4& matrix);

// How often a blur goes over its picture, once when it is not told (`rates::kMostBlurPasses` at most).
int passes(std::optional<double> count);

// Whether a call that gives no passes makes one, or none.
enum class WithoutPasses : std::uint8_t { one, none };

// The passes that a call asks for at the stack index, as `passes` reads them, or none where it refuses them or where
// the call gives none and must.
std::int64_t askedPasses(lua_State* state, int index, WithoutPasses without);

// What drawing over the whole of an effect's target this many times costs, or nothing for a call on no such effect.
template <class Effect>
std::int64_t drawnCost(lua_State* state, std::int64_t times) {
    const auto* effect = static_cast<const Effect*>(lua::toObject(state, 1, lua::typeOf<Effect>));
    if (!effect)
        return 0;
    const PixelSize size = effect->size();
    return times * size.width * size.height * rates::kInstructionsPerDrawnPixel;
}

// Copying a picture into an effect draws over its target once.
template <class Effect>
std::int64_t copiedCost(lua_State* state) {
    return drawnCost<Effect>(state, 1);
}

template <class Blur>
double pictureWidth(const Blur& blur) {
    return blur.picture().width;
}

template <class Blur>
double pictureHeight(const Blur& blur) {
    return blur.picture().height;
}

// Making a plane costs an instruction a vertex, spent by its row before it is made: of the grid that the third and
// fourth arguments give.
std::int64_t planeCost(lua_State* state);

// A plane's vertices and indices count in the package's memory while it holds the plane, charged by its rows and
// columns before it is made. Null for a grid that the plane refuses.
std::shared_ptr<const lua::MemoryCharge> chargePlane(lua_State* state, double rows, double cols);

// How many particles are born a second, which becomes how many are made in a frame. Fewer than none make none.
double frequency(double wanted);

Duration emitterTime(double time, const char* name);

// The module's `circle` or `line`, or a function of the script's that gives a point, as {x, y} or as two numbers. A
// failure places the particle at the centre, and is logged.
Callback<Point(Point, double, double)> shapeOf(lua_State* state, int index);

// The module's own `circle` or `line`, as the script reaches it.
void pushModuleShape(lua_State* state, const char* name);

// The live particles of an engine, oldest first from 1, each read as a record of its fields at the time.
struct ParticleList {
    std::shared_ptr<content::Particles> engine;
};

} // namespace vosa::script::types
