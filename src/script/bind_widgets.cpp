#include "base/rates.h"
#include "base/resource_account.h"
#include "data/files/json_file.h"
#include "lua/state.h"
#include "scene/asset_source.h"
#include "script/binding.h"
#include "widgets/containers/sprite.h"
#include "widgets/controls/button.h"
#include "widgets/controls/circle_button.h"
#include "widgets/controls/loading.h"

#include <nlohmann/json.hpp>

namespace vosa::script {
namespace {

using namespace widgets;

// A JSON document as plain tables. Whole numbers come out as integers.
// The reader of documents takes none that nests deeper than a few score levels, so that this stays well within the C
// stack; Lua's stack grows as it goes.
void pushJson(lua_State* state, const nlohmann::json& json) {
    luaL_checkstack(state, 3, "the JSON document nests too deep");
    switch (json.type()) {
    case nlohmann::json::value_t::object:
        lua_createtable(state, 0, static_cast<int>(json.size()));
        for (const auto& [key, value] : json.items()) {
            pushJson(state, value);
            lua_setfield(state, -2, key.c_str());
        }
        break;
    case nlohmann::json::value_t::array:
        lua_createtable(state, static_cast<int>(json.size()), 0);
        for (std::size_t index = 0; index < json.size(); ++index) {
            pushJson(state, json[index]);
            lua_rawseti(state, -2, static_cast<lua_Integer>(index) + 1);
        }
        break;
    case nlohmann::json::value_t::string: lua::push(state, json.get<std::string>()); break;
    case nlohmann::json::value_t::boolean: lua_pushboolean(state, json.get<bool>()); break;
    case nlohmann::json::value_t::number_integer: lua_pushinteger(state, json.get<lua_Integer>()); break;
    // One beyond the integers' range becomes a float, as Lua reads such a literal.
    case nlohmann::json::value_t::number_unsigned:
        if (const auto whole = json.get<std::uint64_t>(); whole <= static_cast<std::uint64_t>(LUA_MAXINTEGER))
            lua_pushinteger(state, static_cast<lua_Integer>(whole));
        else
            lua_pushnumber(state, static_cast<lua_Number>(whole));
        break;
    case nlohmann::json::value_t::number_float: lua::pushNumber(state, json.get<double>()); break;
    default: lua_pushnil(state);
    }
}

// A texture to share: an image's or a button's, or one that a script has.
std::shared_ptr<scene::Texture> sharedTexture(lua_State* state, int index) {
    if (const auto* button = static_cast<Button*>(lua::toObject(state, index, lua::typeOf<Button>)))
        return button->texture();
    if (const auto* image = static_cast<scene::Image*>(lua::toObject(state, index, lua::typeOf<scene::Image>)))
        return image->texture();
    return textureArgument(state, index);
}

// A button that shows the picture of the node at a stack index, at the node's size.
std::shared_ptr<Button> viewOf(lua_State* state, int index) {
    const auto& node = *static_cast<scene::Node*>(lua::checkObject(state, index, lua::typeOf<scene::Node>));
    return scene::make<Button>(node.identifier, sharedTexture(state, index), Size(node.size));
}

int newButton(lua_State* state) {
    if (lua::toObject(state, 1, lua::typeOf<scene::Node>))
        lua::push(state, viewOf(state, 1));
    else
        lua::push(state, scene::make<Button>(imageArgument(state, 1)));
    return 1;
}

// The `alpha` of a colour table, if it gives one.
std::optional<double> alphaOf(lua_State* state, int index) {
    if (!lua_istable(state, index))
        return std::nullopt;
    std::optional<double> alpha;
    if (lua_getfield(state, index, "alpha") != LUA_TNIL)
        alpha = luaL_checknumber(state, -1);
    lua_pop(state, 1);
    return alpha;
}

// (identifier, width, height, colour, label, active colour). Either colour table may give its own `alpha`.
int newCircleButton(lua_State* state) {
    CircleButton::Options options{.identifier = luaL_optstring(state, 1, "circle_button"),
                                  .diameter = luaL_optnumber(state, 2, 110)};
    if (!lua_isnoneornil(state, 4))
        options.color = lua::get<Color>(state, 4);
    options.alpha = alphaOf(state, 4).value_or(options.alpha);
    if (lua_isstring(state, 5))
        options.label = lua_tostring(state, 5);
    if (!lua_isnoneornil(state, 6)) {
        options.activeColor = lua::get<Color>(state, 6);
        options.activeAlpha = alphaOf(state, 6);
    }
    lua::push(state, scene::make<CircleButton>(options));
    return 1;
}

// A round button's tint as a script reads, writes and tweens it: the disc's colour with its own `alpha`.
struct Tint {
    std::shared_ptr<CircleButton> button;
};

template <double Color::*channel>
double tintChannel(const Tint& shown) {
    return shown.button->color.*channel;
}

template <double Color::*channel>
void setTintChannel(Tint& shown, double value) {
    shown.button->color.*channel = value;
}

double tintAlpha(const Tint& shown) {
    return shown.button->colorAlpha;
}

void setTintAlpha(Tint& shown, double value) {
    shown.button->colorAlpha = value;
}

// The tint of a button that the package did not make comes frozen, as a node's records do.
int tintOf(lua_State* state) {
    auto& round = lua::get<CircleButton>(state, 1);
    lua::push(state, Tint{std::static_pointer_cast<CircleButton>(round.shared())});
    if (refusedChange(state, 1))
        lua::freeze(state, -1);
    return 1;
}

int setTint(lua_State* state) {
    auto& round = lua::get<CircleButton>(state, 1);
    round.color = lua::get<Color>(state, 2);
    round.colorAlpha = alphaOf(state, 2).value_or(round.colorAlpha);
    return 0;
}

// The cells of a sheet: at least one column and one row, and no more frames than a long animation has, since each
// becomes a texture.
std::pair<int, int> sheetCells(lua_State* state, int index) {
    const auto cells = [state](int at) {
        return lua_isnoneornil(state, at) ? 1 : lua::checked<int>(state, at, {1, rates::kMostSheetFrames});
    };
    const int columns = cells(index);
    const int rows = cells(index + 1);
    luaL_argcheck(state, columns * rows <= rates::kMostSheetFrames, index, "a sheet of at most 1024 frames");
    return {columns, rows};
}

// The frames' pixels count in the package's memory for as long as the sheet's handle lives.
std::size_t sheetBytes(const SpriteSheet& sheet) {
    std::size_t bytes = 0;
    for (const auto& frame : sheet.frames) {
        if (frame->texture())
            bytes += std::size_t(frame->texture()->size().width) * std::size_t(frame->texture()->size().height) * 4;
    }
    return bytes;
}

// (loop, count, first) from a stack index: it loops unless `loop` is false, and plays from frame `first` (from 1) at
// most `count` frames.
SpriteOptions spriteOptions(lua_State* state, int index) {
    SpriteOptions options{.loop = !(lua_isboolean(state, index) && !lua_toboolean(state, index))};
    if (!lua_isnoneornil(state, index + 1))
        options.count = lua::checked<int>(state, index + 1, {0, LUA_MAXINTEGER});
    if (!lua_isnoneornil(state, index + 2))
        options.first = lua::checked<int>(state, index + 2, {1, LUA_MAXINTEGER});
    return options;
}

int newSheet(lua_State* state) {
    const auto [columns, rows] = sheetCells(state, 2);
    auto sheet = std::make_shared<SpriteSheet>(SpriteSheet::newSheet(fileNameArgument(state, 1), columns, rows));
    const std::size_t bytes = sheetBytes(*sheet);
    lua::push(state, std::move(sheet));
    lua::charge(state, {-1}, bytes);
    return 1;
}

int newFromSheet(lua_State* state) {
    const auto& sheet = lua::get<SpriteSheet>(state, 1);
    lua::push(state, scene::make<Sprite>(sheet, spriteOptions(state, 2)));
    return 1;
}

int newSprite(lua_State* state) {
    const auto [columns, rows] = sheetCells(state, 2);
    auto sheet = SpriteSheet::newSheet(fileNameArgument(state, 1), columns, rows);
    const std::size_t bytes = sheetBytes(sheet);
    lua::push(state, scene::make<Sprite>(std::move(sheet), spriteOptions(state, 4)));
    lua::charge(state, {-1}, bytes);
    return 1;
}

int newButtonRef(lua_State* state) {
    lua::push(state, viewOf(state, 1));
    return 1;
}

int newLoading(lua_State* state) {
    Loading::Options options{.text = lua_isnoneornil(state, 1) ? std::string("Loading") : layoutText(state, 1)};
    options.start = lua_isnoneornil(state, 2) || lua_toboolean(state, 2);
    options.withbg = lua_isnoneornil(state, 3) || lua_toboolean(state, 3);
    lua::push(state, scene::make<Loading>(options));
    return 1;
}

// A package writes no files, so its documents cannot be saved.
int refuseSave(lua_State* state) {
    return luaL_error(state, "a package may not save files");
}

constexpr Member kSave = {"save", refuseSave, Access::reads, kFree, Kind::handedOut};

// A package's document comes from its archive. Inflating it takes time in step with the bytes that it makes, and
// spends by them; parsing spends by them too, before it starts, at about its cost in instructions.
data::JsonFile openJson(lua_State* state, const char* filename) {
    using rates::kInstructionsPerParsedByte;
    // The archive spends on the inflating.
    Result<std::string> text = scene::readAsset(filename);
    if (text)
        lua::spend(state, static_cast<std::int64_t>(text->size()) * kInstructionsPerParsedByte);
    return data::JsonFile::parse(filename, text);
}

// Reads the document from the package's archive, or else from the assets. Nil for one that is missing or not JSON.
int readJson(lua_State* state) {
    const data::JsonFile document = openJson(state, luaL_checkstring(state, 1));
    pushJson(state, document.json);
    if (document.error.empty())
        return 1;
    lua::push(state, document.error);
    return 2;
}

// The document record, with the name and the document.
int openJsonRecord(lua_State* state) {
    const data::JsonFile document = openJson(state, luaL_checkstring(state, 1));
    lua_createtable(state, 0, 3);
    lua::push(state, document.filename);
    lua_setfield(state, -2, "filename");
    pushJson(state, document.json);
    lua_setfield(state, -2, "json");
    pushDeclared(state, kSave);
    lua_setfield(state, -2, "save");
    return 1;
}

int setButtonTexture(lua_State* state) {
    lua::get<Button>(state, 1).setPicture(sharedTexture(state, 2));
    return 0;
}

int sheetFrames(lua_State* state) {
    const auto& sheet = lua::get<SpriteSheet>(state, 1);
    lua_createtable(state, static_cast<int>(sheet.frames.size()), 0);
    for (std::size_t index = 0; index < sheet.frames.size(); ++index) {
        lua::push(state, sheet.frames[index]);
        lua_rawseti(state, -2, static_cast<lua_Integer>(index) + 1);
    }
    return 1;
}

// A circle's label is laid out in C, and spends as such first; nil takes it away.
int newCircleText(lua_State* state) {
    auto& round = lua::get<CircleButton>(state, 1);
    round.newText(lua_isnoneornil(state, 2) ? std::nullopt : std::optional<std::string>(layoutText(state, 2)));
    return 0;
}

std::shared_ptr<SpriteSheet> spriteSheet(const Sprite& shown) {
    return std::make_shared<SpriteSheet>(shown.sheet);
}

// A function given is kept as `completefunc`, which the script reads back until the fade-out has run.
int stopLoading(lua_State* state) {
    Loading& spinner = lua::get<Loading>(state, 1);
    if (lua_isfunction(state, 3)) {
        lua_pushvalue(state, 3);
        lua_setfield(state, 1, "completefunc");
    }
    spinner.stop(lua_toboolean(state, 2) ? Loading::Fade::yes : Loading::Fade::no);
    return 0;
}

std::int64_t startTime(const Loading& spinner) {
    return toEpochMs(spinner.startTime());
}

int completefunc(lua_State* state) {
    if (lua::get<Loading>(state, 1).completefunc)
        return detail::readHook(state, "completefunc");
    lua_pushnil(state);
    return 1;
}

constexpr Member kButton[] = {
    {"texture_id", textureIdOf<Button, &Button::texture>, kReads, kFree, kGet},
    {"texture_id", setButtonTexture, kOwn, kFree, kSet},
    {"blackness", bound<numberOf<Button, &Button::blackness>>, kReads, kFree, kGet},
    {"blackness", bound<setNumberOf<Button, &Button::blackness>>, kOwn, kFree, kSet},
};

constexpr Member kSpriteSheet[] = {
    {"frames", sheetFrames, kReads, kFree, kGet},
    {"spritewidth", bound<valueOf<SpriteSheet, &SpriteSheet::spritewidth>>, kReads, kFree, kGet},
    {"spriteheight", bound<valueOf<SpriteSheet, &SpriteSheet::spriteheight>>, kReads, kFree, kGet},
    {"name", bound<valueOf<SpriteSheet, &SpriteSheet::name>>, kReads, kFree, kGet},
};

constexpr Member kTint[] = {
    {"red", bound<tintChannel<&Color::red>>, kReads, kFree, kGet},
    {"red", bound<setTintChannel<&Color::red>>, kOwn, kFree, kSet},
    {"green", bound<tintChannel<&Color::green>>, kReads, kFree, kGet},
    {"green", bound<setTintChannel<&Color::green>>, kOwn, kFree, kSet},
    {"blue", bound<tintChannel<&Color::blue>>, kReads, kFree, kGet},
    {"blue", bound<setTintChannel<&Color::blue>>, kOwn, kFree, kSet},
    {"alpha", bound<tintAlpha>, kReads, kFree, kGet},
    {"alpha", bound<setTintAlpha>, kOwn, kFree, kSet},
};

constexpr Member kCircleButton[] = {
    {"color", tintOf, kReads, kFree, kGet},
    {"color", setTint, kOwn, kFree, kSet},
    {"newText", newCircleText, kOwn, Cost::fromArguments(layoutCostOf<2>), kMethod},
    {"text", bound<valueOf<CircleButton, &CircleButton::text>>, kReads, kFree, kGet},
};

constexpr Member kSprite[] = {
    {"frametimervalue", bound<valueOf<Sprite, &Sprite::frametimervalue>>, kReads, kFree, kGet},
    {"frametimervalue", bound<assignMember<Sprite, &Sprite::frametimervalue>>, kOwn, kFree, kSet},
    {"start", bound<&Sprite::start>, kOwn, kFree, kMethod},
    {"stop", bound<&Sprite::stop>, kOwn, kFree, kMethod},
    {"restart", bound<&Sprite::restart>, kOwn, kFree, kMethod},
    {"sheet", bound<spriteSheet>, kReads, kFree, kGet},
    {"frame", bound<&Sprite::frame>, kReads, kFree, kGet},
};

constexpr Member kLoading[] = {
    {"start", bound<&Loading::start>, kOwn, kFree, kMethod},
    {"stop", stopLoading, kOwn, kFree, kMethod},
    {"loading", bound<&Loading::loading>, kReads, kFree, kGet},
    {"startTime", bound<startTime>, kReads, kFree, kGet},
    {"bg", bound<valueOf<Loading, &Loading::bg>>, kReads, kFree, kGet},
    {"img", bound<valueOf<Loading, &Loading::img>>, kReads, kFree, kGet},
    {"text", bound<valueOf<Loading, &Loading::text>>, kReads, kFree, kGet},
    {"postspin", hookOf, kReads, kFree, kGet},
    {"postspin", setHookOf<Loading, &Loading::postspin>, Access::hooks, kFree, kSet},
    {"fade", bound<valueOf<Loading, &Loading::fade>>, kReads, kFree, kGet},
    {"fade", bound<assignMember<Loading, &Loading::fade>>, kOwn, kFree, kSet},
    {"completefunc", completefunc, kReads, kFree, kGet},
    {"completefunc", setHookOf<Loading, &Loading::completefunc>, Access::hooks, kFree, kSet},
};

// Those that read a picture, a sprite sheet or a document spend as they do.
constexpr Member kButtonModule[] = {{"new", newButton, kReads, kSized}};
constexpr Member kButtonRefModule[] = {{"new", newButtonRef, kReads, kFree}};
constexpr Member kCircleButtonModule[] = {{"new", newCircleButton, kReads, kFree}};
constexpr Member kSpriteModule[] = {
    {"newSheet", newSheet, kReads, kSized},
    {"newFromSheet", newFromSheet, kReads, kFree},
    {"new", newSprite, kReads, kSized},
};
constexpr Member kLoadingModule[] = {{"new", newLoading, Access::usesAppAssets, Cost::fromArguments(layoutCostOf<1>)}};
constexpr Member kJsonFileModule[] = {
    {"read", readJson, kReads, kSized},
    {.name = "open", .function = openJsonRecord, .access = kReads, .cost = kSized, .handsOut = &kSave},
};

using enum Declaration::Of;
constexpr Declaration kModules[] = {
    {"button", module, kButtonModule},
    {"button_ref", module, kButtonRefModule},
    {"circle_button", module, kCircleButtonModule},
    {"sprite", module, kSpriteModule},
    {"loading", module, kLoadingModule},
    {"jsonfile", module, kJsonFileModule},
};

} // namespace

void bindWidgets(lua_State* state) {
    declareNodeClass<Button, scene::Focusable>(state, "button", kButton);
    declareClass<SpriteSheet>(state, "sprite_sheet", kSpriteSheet);
    declareClass<Tint>(state, "circle_button_color", kTint);
    declareNodeClass<CircleButton, scene::Circle>(state, "circle_button", kCircleButton);
    declareNodeClass<Sprite, scene::Focusable>(state, "sprite", kSprite);
    declareNodeClass<Loading, scene::Node>(state, "loading", kLoading);
    for (const Declaration& module : kModules)
        declareModule(state, module);
}

} // namespace vosa::script
