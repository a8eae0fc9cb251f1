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

namespace vosa::script {
namespace {

using namespace scene;

// A size from two optional arguments, the screen's by default.
Size sizeArgument(lua_State* state, int index) {
    return {luaL_optnumber(state, index, screenWidth()), luaL_optnumber(state, index + 1, screenHeight())};
}

// The size of a layer, whose sides become a texture's: each a number of pixels from 0 to the largest that a texture may
// have. A fraction is cut off when the texture is made.
Size layerSizeArgument(lua_State* state, int index) {
    constexpr double kLargest = 16384;
    const Size size = sizeArgument(state, index);
    for (const auto& [side, at] : {std::pair{size.width, index}, {size.height, index + 1}}) {
        if (!(side >= 0 && side <= kLargest))
            luaL_argerror(state, at,
                          fmt::format("out of range: {} is not a side from 0 to {}", side, kLargest).c_str());
    }
    return size;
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
    lua::Class<host::Font>(state, "font");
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

void fillCircle(lua::Table& module) {
    module.function("new", [](lua_State* state) {
        const Color color = lua_isnoneornil(state, 4) ? kMissingGrey : lua::get<Color>(state, 4);
        lua::push(state, make<Circle>(identifierArgument(state, 1, "circle"), sizeArgument(state, 2), color));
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
    module.function("new", [](const std::string& source) { return make<ImageMirror>(source); });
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
constexpr std::int64_t kInstructionsPerByte = 200;

std::string lineArgument(lua_State* state, int index, double size) {
    std::string text = lua::get<std::string>(state, index);
    if (static_cast<double>(text.size()) * size > kLongestLine)
        luaL_argerror(
            state, index,
            fmt::format("a text of {} bytes at size {} is longer than a line can be", text.size(), size).c_str());
    lua::spend(state, static_cast<std::int64_t>(text.size()) * kInstructionsPerByte);
    return text;
}

void fillText(lua::Table& module) {
    module.function("new", [](lua_State* state) {
        const Color color = lua_isnoneornil(state, 4) ? kBlack : lua::get<Color>(state, 4);
        const double size = textSizeArgument(state, 2, 20);
        lua::push(state, make<Label>(lineArgument(state, 1, size), size, fontArgument(state, 3), color));
        return 1;
    });
}

void fillFonts(lua::Table& module) {
    module.constant("NORMAL", static_cast<int>(host::FontStyle::normal))
        .function("measureText",
                  [](lua_State* state) {
                      const double size = textSizeArgument(state, 3, 0);
                      const auto metrics =
                          host::measureText(lineArgument(state, 1, size), fontArgument(state, 2), size);
                      for (const int value : {metrics.width, metrics.height, metrics.baseline})
                          lua_pushinteger(state, value);
                      return 3;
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

// Rich text is read, wrapped and laid out in C++ where no budget can stop it, so it is charged to the budget by its
// length first: about what that work takes, in the interpreter's instructions. No markup of the app's nears its limit.
constexpr std::size_t kLongestMarkup = 256 << 10;
constexpr std::int64_t kInstructionsPerMarkupByte = 1000;

std::string markupArgument(lua_State* state, int index) {
    std::string markup = lua::get<std::string>(state, index);
    if (markup.size() > kLongestMarkup)
        luaL_argerror(
            state, index,
            fmt::format("{} bytes of markup are more than the {} it may have", markup.size(), kLongestMarkup).c_str());
    lua::spend(state, static_cast<std::int64_t>(markup.size()) * kInstructionsPerMarkupByte);
    return markup;
}

// (text, pixel width, colour, background, size, font, line spacing, shadow radius, shadow x, shadow y, shadow colour,
// gravity) -> a picture, or nil and why not.
int renderHtmlWithShadow(lua_State* state) {
    constexpr lua_Integer kBlack = -16777216;
    constexpr lua::Range kWidths = lua::pixels(16384, 1);
    const RichTextStyle style{.pixelWidth = static_cast<double>(lua::checkInteger(state, 2, kWidths)),
                              .fgColor = packedColor(state, 3, kBlack),
                              .bgColor = packedColor(state, 4, 0),
                              .textSize = textSizeArgument(state, 5, 12),
                              .font = FontSet(fontArgument(state, 6)),
                              .lineSpacing = luaL_optnumber(state, 7, 1),
                              .shadow = {.radius = luaL_optnumber(state, 8, 0),
                                         .dx = luaL_optnumber(state, 9, 0),
                                         .dy = luaL_optnumber(state, 10, 0),
                                         .color = packedColor(state, 11, 0)},
                              .gravity = gravityArgument(state, 12)};
    auto picture = textRenderer().renderHtmlWithShadow(markupArgument(state, 1), style);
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
        lua::push(state, make<FboObject>(identifierArgument(state, 1, "fbo_object"), layerSizeArgument(state, 2)));
        return 1;
    });
}

void fillMaskedFboObject(lua::Table& module) {
    module.function("new", [](lua_State* state) {
        const std::string identifier = identifierArgument(state, 1, "masked_fbo_object");
        const Size size = layerSizeArgument(state, 2);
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
