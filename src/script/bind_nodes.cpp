#include "host/fonts.h"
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

namespace vosa::script {
namespace {

using namespace scene;

// A size from two optional arguments, the screen's by default.
Size sizeArgument(lua_State* state, int index) {
    return {luaL_optnumber(state, index, screenWidth()), luaL_optnumber(state, index + 1, screenHeight())};
}

std::string identifierArgument(lua_State* state, int index, const char* otherwise) {
    return luaL_optstring(state, index, otherwise);
}

// The shader form of a node's matrix.
Mat4 glCopy(const Matrix& matrix) {
    return Mat4(matrix);
}

int children(lua_State* state) {
    const Node& node = lua::get<Node>(state, 1);
    lua_createtable(state, static_cast<int>(node.children().size()), 0);
    for (std::size_t index = 0; index < node.children().size(); ++index) {
        lua::push(state, node.children()[index]);
        lua_rawseti(state, -2, static_cast<lua_Integer>(index) + 1);
    }
    return 1;
}

// Giving it a list, as a rule an empty one, drops every child at once.
void setChildren(Node& node, const lua::Value&) {
    node.detachChildren();
}

int add(lua_State* state) {
    Node& parent = lua::get<Node>(state, 1);
    const auto child = lua::get<std::shared_ptr<Node>>(state, 2);
    lua::require(child != nullptr, "a node is needed");
    // A position counts from 1, and one past the end appends.
    if (lua_isnoneornil(state, 3))
        parent.add(child);
    else
        parent.addAt(lua::checked<std::size_t>(state, 3, {1, LUA_MAXINTEGER}) - 1, child);
    lua::push(state, child);
    return 1;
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

void bindNode(lua_State* state) {
    lua::Class<AxesProperty> axes(state, "axes");
    number(axes, "x", &AxesProperty::x);
    number(axes, "y", &AxesProperty::y);
    number(axes, "z", &AxesProperty::z);
    lua::Class<SizeProperty> size(state, "size");
    number(size, "width", &SizeProperty::width);
    number(size, "height", &SizeProperty::height);

    auto node = nodeClass<Node>(state, "object");
    node.field("identifier", &Node::identifier)
        .field("position", &Node::position)
        .field("rotate", &Node::rotate)
        .field("scale", &Node::scale)
        .field("size", &Node::size)
        .field("anim", &Node::anim)
        .property("children", children, setChildren)
        .property("timervalue", timervalue, setTimervalue)
        .property("width", &Node::width)
        .property("height", &Node::height)
        .property("top", &Node::top)
        .property("bottom", &Node::bottom)
        .property("left", &Node::left)
        .property("right", &Node::right)
        .property("absolutex", &Node::absolutex)
        .property("absolutey", &Node::absolutey)
        .property("absolutescalex", &Node::absolutescalex)
        .property("absolutescaley", &Node::absolutescaley)
        .property("absolutealpha", &Node::absolutealpha)
        .property("projectionMat4", [](const Node& object) { return glCopy(object.camera().projectionMatrix); })
        .property("viewMat4", [](const Node& object) { return glCopy(object.viewMatrix()); })
        .property("modelMat4", [](const Node& object) { return glCopy(object.modelMatrix()); })
        .method("add", add)
        .method("removeSelf", &Node::removeSelf)
        .method("activate", &Node::activate)
        .method("deactivate", &Node::deactivate)
        .method("show", fadeNode<&Node::show>)
        .method("hide", fadeNode<&Node::hide>)
        .method("moveTo", &Node::moveTo)
        .method("resize", &Node::resize)
        .method("setScale", &Node::setScale)
        .method("unload", &Node::unload)
        .method("printObjectTree", [](const Node& object) { object.printObjectTree(); });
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
    circle.property("texture_id", &Circle::texture);
    nodeClass<Image, Quad>(state, "image").property("texture_id", &Image::texture);
    nodeClass<ImageMirror, Image>(state, "image_mirror");
    nodeClass<Label, Quad>(state, "text").field("color", &Label::color).method("settext", &Label::settext);

    auto fbo = nodeClass<FboObject, Quad>(state, "fbo_object");
    fbo.property("texture_id", &FboObject::texture)
        .method("updateFbo", &FboObject::updateFbo)
        .property("objectContainer", [](const FboObject& layer) { return layer.objectContainer().shared(); });
    for (const auto& [name, flag] : {std::pair{"dobypassFbo", &FboObject::dobypassFbo},
                                     {"fboUpdatesDisabled", &FboObject::fboUpdatesDisabled},
                                     {"overrideFboUpdateDisable", &FboObject::overrideFboUpdateDisable}})
        plain(fbo, name, flag);
    nodeClass<MaskedFboObject, FboObject>(state, "masked_fbo_object");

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
        .property("scenestack", [](const Scene& scene) { return scene.scenestack(); });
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

void fillRectangle(lua::Table& module) {
    module.function("new", [](lua_State* state) {
        const bool complete = !lua_isnoneornil(state, 1) && !lua_isnoneornil(state, 2) && !lua_isnoneornil(state, 3);
        if (!complete)
            lua::push(state, make<Rectangle>());
        else
            lua::push(state, make<Rectangle>(sizeArgument(state, 1), lua::get<Color>(state, 3)));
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

void fillImage(lua::Table& module) {
    module.function("new", [](lua_State* state) {
        lua::push(state, make<Image>(imageArgument(state, 1)));
        return 1;
    });
}

void fillImageMirror(lua::Table& module) {
    module.function("new", [](lua_State* state) {
        lua::push(state, make<ImageMirror>(imageArgument(state, 1)));
        return 1;
    });
}

host::Font fontArgument(lua_State* state, int index) {
    return lua_isnoneornil(state, index) ? host::defaultFont() : lua::get<host::Font>(state, index);
}

void fillText(lua::Table& module) {
    module.function("new", [](lua_State* state) {
        const Color color = lua_isnoneornil(state, 4) ? kBlack : lua::get<Color>(state, 4);
        lua::push(state, make<Label>(lua::get<std::string>(state, 1), luaL_optnumber(state, 2, 20),
                                     fontArgument(state, 3), color));
        return 1;
    });
}

host::Rgba packedColor(lua_State* state, int index, lua_Integer otherwise);

// What the host's measuring or drawing of a text costs, in the budget's instructions, as measured on the desktop: a
// good deal for each time it lays a text out, and more than an instruction's time for each byte.
constexpr std::int64_t kLayoutCost = 2000;
constexpr std::int64_t kByteCost = 50;

// A text that a font measures or draws, and pays for. One longer than a whole book is refused before any is measured.
std::string_view fontText(lua_State* state, int index, std::size_t longest = std::size_t{1} << 20) {
    std::size_t length = 0;
    const char* text = luaL_checklstring(state, index, &length);
    if (length > longest)
        luaL_argerror(state, index, lua_pushfstring(state, "a text of at most %I bytes", lua_Integer(longest)));
    lua::spend(state, kLayoutCost + kByteCost * static_cast<std::int64_t>(length));
    return {text, length};
}

// Pixels, with the fraction cut off. None is larger than a texture can be.
double fontSize(lua_State* state, int index) {
    constexpr lua_Integer kLargest = 2048;
    return static_cast<double>(lua::checked<int>(state, index, {0, kLargest}));
}

int pushMetrics(lua_State* state, const host::TextMetrics& metrics) {
    for (const int value : {metrics.width, metrics.height, metrics.baseline})
        lua_pushinteger(state, value);
    return 3;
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
                      const std::string_view text = fontText(state, 1);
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
                      const std::string_view text = fontText(state, 1, kLongestWord);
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
                      const std::string_view text = fontText(state, 1);
                      const double x = lua::checked<int>(state, 2);
                      const double y = lua::checked<int>(state, 3);
                      const double size = fontSize(state, 5);
                      auto& target = lua::get<host::Bitmap>(state, 6);
                      host::renderText(text, x, y, fontArgument(state, 4), size, target, packedColor(state, 7, -1));
                      return 0;
                  })
        .function("measureText",
                  [](lua_State* state) {
                      const std::string_view text = fontText(state, 1);
                      return pushMetrics(state, host::measureText(text, fontArgument(state, 2), fontSize(state, 3)));
                  })
        .function("systemFont", [](lua_State* state) {
            const auto font = host::systemFont(lua::get<std::string>(state, 1));
            if (!font) {
                lua_pushnil(state);
                lua::push(state, font.error());
                return 2;
            }
            lua::push(state, *font);
            return 1;
        });
}

// Colours of rich text come packed as the host's, alpha over red, green and blue, signed or not: -1 is white.
host::Rgba packedColor(lua_State* state, int index, lua_Integer otherwise) {
    constexpr lua::Range kPacked{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::uint32_t>::max()};
    const auto packed = static_cast<std::uint32_t>(
        lua_isnoneornil(state, index) ? otherwise : lua::checkInteger(state, index, kPacked));
    const auto byte = [packed](int shift) { return static_cast<std::uint8_t>((packed >> shift) & 0xFF); };
    return {byte(16), byte(8), byte(0), byte(24)};
}

std::optional<host::Gravity> gravityArgument(lua_State* state, int index) {
    const lua_Integer gravity = lua_isnoneornil(state, index) ? 0 : lua::checked<lua_Integer>(state, index);
    for (const host::Gravity known : {host::Gravity::left, host::Gravity::centre}) {
        if (gravity == static_cast<lua_Integer>(known))
            return known;
    }
    return std::nullopt;
}

// (text, pixel width, colour, background, size, font, line spacing, shadow radius, shadow x, shadow y, shadow colour,
// gravity) -> a picture, or nil and why not.
int renderHtmlWithShadow(lua_State* state) {
    constexpr lua_Integer kBlack = -16777216;
    const RichTextStyle style{.pixelWidth = luaL_checknumber(state, 2),
                              .fgColor = packedColor(state, 3, kBlack),
                              .bgColor = packedColor(state, 4, 0),
                              .textSize = luaL_optnumber(state, 5, 12),
                              .font = FontSet(fontArgument(state, 6)),
                              .lineSpacing = luaL_optnumber(state, 7, 1),
                              .shadow = {.radius = luaL_optnumber(state, 8, 0),
                                         .dx = luaL_optnumber(state, 9, 0),
                                         .dy = luaL_optnumber(state, 10, 0),
                                         .color = packedColor(state, 11, 0)},
                              .gravity = gravityArgument(state, 12)};
    auto picture = textRenderer().renderHtmlWithShadow(lua::get<std::string>(state, 1), style);
    if (!picture) {
        lua_pushnil(state);
        lua::push(state, picture.error());
        return 2;
    }
    lua::push(state, std::shared_ptr<host::Picture>(std::move(*picture)));
    return 1;
}

void fillTextViewRender(lua::Table& module) {
    module.function("renderHtmlWithShadow", renderHtmlWithShadow);
}

void fillFboObject(lua::Table& module) {
    module.function("new", [](lua_State* state) {
        lua::push(state, make<FboObject>(identifierArgument(state, 1, "fbo_object"), sizeArgument(state, 2)));
        return 1;
    });
}

void fillMaskedFboObject(lua::Table& module) {
    module.function("new", [](lua_State* state) {
        const std::string identifier = identifierArgument(state, 1, "masked_fbo_object");
        const Size size = sizeArgument(state, 2);
        if (lua_isstring(state, 5) && lua_tostring(state, 5) == std::string_view("image")) {
            const auto* image = static_cast<Image*>(lua::toObject(state, 4, lua::typeOf<Image>));
            lua::push(state, make<MaskedFboObject>(identifier, size, image ? image->texture() : nullptr));
        } else {
            lua::push(state, make<MaskedFboObject>(identifier, size, imageArgument(state, 4)));
        }
        return 1;
    });
}

void fillScene(lua::Table& module) {
    module.function("instance", [] { return std::shared_ptr<Scene>(std::shared_ptr<void>(), &Scene::instance()); });
}

} // namespace

void bindNodes(lua_State* state) {
    bindNode(state);
    addModule(state, "object", fillObject);
    addModule(state, "quad", fillQuad);
    addModule(state, "focusable", fillFocusable);
    addModule(state, "rectangle", fillRectangle);
    addModule(state, "circle", fillCircle);
    addModule(state, "circle_outline", fillCircleOutline);
    addModule(state, "image", fillImage);
    addModule(state, "image_mirror", fillImageMirror);
    addModule(state, "text", fillText);
    addModule(state, "fonts", fillFonts);
    addModule(state, "textview_render", fillTextViewRender);
    addModule(state, "fbo_object", fillFboObject);
    addModule(state, "masked_fbo_object", fillMaskedFboObject);
    addModule(state, "scene", fillScene);
}

} // namespace vosa::script
