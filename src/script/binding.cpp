#include "script/binding.h"

#include "base/rates.h"
#include "lua/state.h"
#include "scene/scene.h"

#include <unordered_map>

namespace vosa::lua {

namespace {

constexpr std::pair<const char*, double Color::*> kChannels[] = {
    {"red", &Color::red}, {"green", &Color::green}, {"blue", &Color::blue}};

// The channels of a table by name, or else by place, each read with `field`.
template <class Field>
Color channelsOf(lua_State* state, int index, Field field) {
    index = lua_absindex(state, index);
    Color color;
    int position = 1;
    for (const auto& [name, channel] : kChannels) {
        if (field(state, index, name) == LUA_TNIL) {
            lua_pop(state, 1);
            lua_rawgeti(state, index, position);
        }
        color.*channel = luaL_optnumber(state, -1, 0);
        lua_pop(state, 1);
        ++position;
    }
    return color;
}

} // namespace

double Color::*channelOf(lua_State* state, int index) {
    if (lua_isinteger(state, index)) {
        const lua_Integer place = lua_tointeger(state, index);
        return place >= 1 && place <= 3 ? kChannels[place - 1].second : nullptr;
    }
    if (lua_type(state, index) != LUA_TSTRING)
        return nullptr;
    const std::string_view name = lua_tostring(state, index);
    for (const auto& [channel, member] : kChannels) {
        if (name == channel)
            return member;
    }
    return nullptr;
}

template <>
void pushInPlace<Color>(lua_State* state, const std::shared_ptr<void>& owner, Color& member) {
    pushHandle(state, typeOf<Color>, {owner, &member});
}

Color Stack<Color>::get(lua_State* state, int index) {
    if (const auto* record = static_cast<Color*>(toObject(state, index, typeOf<Color>)))
        return *record;
    if (lua_type(state, index) == LUA_TSTRING) {
        const auto color = parseColor(lua::get<std::string>(state, index));
        luaL_argcheck(state, color.has_value(), index, "a colour is \"#\" and six hexadecimal digits");
        return *color;
    }
    luaL_checktype(state, index, LUA_TTABLE);
    return channelsOf(state, index, lua_getfield);
}

Color ownChannels(lua_State* state, int index) {
    luaL_checktype(state, index, LUA_TTABLE);
    return channelsOf(state, index, [](lua_State* inner, int table, const char* name) {
        lua_pushstring(inner, name);
        return lua_rawget(inner, table);
    });
}

void Stack<Color>::push(lua_State* state, Color color) {
    lua_createtable(state, 0, 3);
    for (auto [name, channel] : {std::pair{"red", &Color::red}, {"green", &Color::green}, {"blue", &Color::blue}}) {
        pushNumber(state, color.*channel);
        lua_setfield(state, -2, name);
    }
}

Point Stack<Point>::get(lua_State* state, int index) {
    luaL_checktype(state, index, LUA_TTABLE);
    lua_getfield(state, index, "x");
    lua_getfield(state, index, "y");
    const Point point{luaL_optnumber(state, -2, 0), luaL_optnumber(state, -1, 0)};
    lua_pop(state, 2);
    return point;
}

std::shared_ptr<scene::Texture> Stack<std::shared_ptr<scene::Texture>>::get(lua_State* state, int index) {
    if (lua_isnoneornil(state, index))
        return nullptr;
    if (lua_type(state, index) != LUA_TNUMBER) {
        auto* texture = static_cast<scene::Texture*>(checkObject(state, index, typeOf<scene::Texture>));
        return {ownerOf(state, index), texture};
    }
    const auto name = checked<GLuint>(state, index);
    script::pushNamed(state, script::Named::texture, name);
    if (lua_isnil(state, -1)) {
        lua_pop(state, 1);
        auto shown = script::shownTexture(state, name);
        if (!shown)
            luaL_argerror(state, index, "no texture of this package has that name");
        return shown;
    }
    auto texture = get(state, -1);
    lua_pop(state, 1);
    return texture;
}

void Stack<std::shared_ptr<scene::Texture>>::push(lua_State* state, const std::shared_ptr<scene::Texture>& texture) {
    pushSameHandle(state, typeOf<scene::Texture>, texture);
}

bool Stack<scene::Texture>::is(lua_State* state, int index) {
    return lua_type(state, index) == LUA_TNUMBER || toObject(state, index, typeOf<scene::Texture>) != nullptr;
}

// One that comes by name is held by its handle in the registry, throughout the call.
scene::Texture& Stack<scene::Texture>::get(lua_State* state, int index) {
    const auto texture = lua::get<std::shared_ptr<scene::Texture>>(state, index);
    if (!texture)
        luaL_typeerror(state, index, typeOf<scene::Texture>.name);
    return *texture;
}

} // namespace vosa::lua

namespace vosa::script {
namespace {

// The registry's keys of the tables from the names of each kind to the handles.
constexpr char kNamed[3] = {};

} // namespace

void pushNames(lua_State* state, Named kind) {
    lua::pushRegistryTable(state, &kNamed[static_cast<int>(kind)]);
}

namespace {

// The registry's key of the textures that the package's nodes showed it, by name. They are not kept alive by it.
constexpr char kShown = 0;

struct ShownTextures {
    std::unordered_map<GLuint, std::weak_ptr<scene::Texture>> byName;
    std::size_t pruneAt = 4096; // names of textures that have gone are dropped when the map grows to this
};

ShownTextures& shownTextures(lua_State* state) {
    if (lua_rawgetp(state, LUA_REGISTRYINDEX, &kShown) == LUA_TNIL) {
        lua_pop(state, 1);
        lua::push(state, ShownTextures{});
        lua_pushvalue(state, -1);
        lua_rawsetp(state, LUA_REGISTRYINDEX, &kShown);
    }
    auto& shown = lua::get<ShownTextures>(state, -1);
    lua_pop(state, 1);
    return shown;
}

} // namespace

void bindShownTextures(lua_State* state) {
    lua::Class<ShownTextures>(state, "shown_textures");
}

void pushTextureName(lua_State* state, const std::shared_ptr<scene::Texture>& texture) {
    if (!texture)
        return lua_pushnil(state);
    auto& shown = shownTextures(state);
    if (shown.byName.size() >= shown.pruneAt) {
        std::erase_if(shown.byName, [](const auto& entry) {
            const auto alive = entry.second.lock();
            return !alive || alive->name() != entry.first;
        });
        shown.pruneAt = std::max(shown.pruneAt, 2 * shown.byName.size());
    }
    shown.byName[texture->name()] = texture;
    lua_pushinteger(state, texture->name());
}

std::shared_ptr<scene::Texture> shownTexture(lua_State* state, GLuint name) {
    auto& byName = shownTextures(state).byName;
    const auto found = byName.find(name);
    auto texture = found == byName.end() ? nullptr : found->second.lock();
    return texture && texture->name() == name ? texture : nullptr;
}

void keepNamed(lua_State* state, Named kind, GLuint name) {
    pushNames(state, kind);
    lua_insert(state, -2);
    lua_rawseti(state, -2, name);
    lua_pop(state, 1);
    lua_pushinteger(state, name);
}

void pushNamed(lua_State* state, Named kind, GLuint name) {
    pushNames(state, kind);
    lua_rawgeti(state, -1, name);
    lua_remove(state, -2);
}

void forgetNamed(lua_State* state, Named kind, GLuint name) {
    pushNames(state, kind);
    lua_pushnil(state);
    lua_rawseti(state, -2, name);
    lua_pop(state, 1);
}

int detail::readHook(lua_State* state, const char* name) {
    lua::pushFields(state, 1, false);
    if (lua_istable(state, -1))
        lua_getfield(state, -1, name);
    return 1;
}

int hookOf(lua_State* state) {
    return detail::readHook(state, runningMember(state).name);
}

void detail::keepHook(lua_State* state, const char* name) {
    lua::pushFields(state, 1, true);
    lua_pushvalue(state, 2);
    lua_setfield(state, -2, name);
    lua_pop(state, 1);
}

void pushSize(lua_State* state, Size size) {
    lua_createtable(state, 0, 2);
    lua::pushNumber(state, size.width);
    lua_setfield(state, -2, "width");
    lua::pushNumber(state, size.height);
    lua_setfield(state, -2, "height");
}

bool pushNodeFields(lua_State* state, scene::Node& node) {
    lua::push(state, node.shared());
    lua::pushFields(state, -1, false);
    return lua_istable(state, -1);
}

namespace {

// The key of the registry's record of the callbacks that the package set on nodes that it did not make.
constexpr char kKeptCallbacks = 0;

// The callbacks kept, each by its slot's address, in the order in which they were first set.
struct KeptCallbacks {
    std::unordered_map<const void*, detail::KeptCallback> bySlot;
    std::vector<const void*> order;
};

int endKeptCallbacks(lua_State* state) {
    static_cast<KeptCallbacks*>(lua_touserdata(state, 1))->~KeptCallbacks();
    return 0;
}

// The state's record, made when it is first needed unless `make` is false.
KeptCallbacks* keptCallbacksOf(lua_State* state, bool make) {
    auto* kept = lua_rawgetp(state, LUA_REGISTRYINDEX, &kKeptCallbacks) == LUA_TUSERDATA
                     ? static_cast<KeptCallbacks*>(lua_touserdata(state, -1))
                     : nullptr;
    lua_pop(state, 1);
    if (kept || !make)
        return kept;
    kept = new (lua_newuserdatauv(state, sizeof(KeptCallbacks), 0)) KeptCallbacks();
    lua_createtable(state, 0, 1);
    lua_pushcfunction(state, endKeptCallbacks);
    lua_setfield(state, -2, "__gc");
    lua_setmetatable(state, -2);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &kKeptCallbacks);
    return kept;
}

} // namespace

detail::KeptCallback* detail::keptCallback(lua_State* state, const scene::Node& node, const void* slot) {
    KeptCallbacks* kept = keptCallbacksOf(state, false);
    if (!kept)
        return nullptr;
    const auto found = kept->bySlot.find(slot);
    return found != kept->bySlot.end() && found->second.node.lock().get() == &node ? &found->second : nullptr;
}

detail::KeptCallback& detail::keepCallback(lua_State* state, const void* slot, KeptCallback callback) {
    KeptCallbacks& kept = *keptCallbacksOf(state, true);
    // A slot of a node that has gone, at an address that another node now has, is forgotten.
    if (!kept.bySlot.contains(slot))
        kept.order.push_back(slot);
    return kept.bySlot[slot] = std::move(callback);
}

void restoreTheAppsOwn(lua_State* state) {
    if (KeptCallbacks* kept = keptCallbacksOf(state, false)) {
        for (const void* slot : std::exchange(kept->order, {}))
            kept->bySlot.at(slot).restore();
        kept->bySlot.clear();
    }
}

void detail::logFailure(lua_State* state, std::string_view hook, std::string_view error) {
    logFor(state, host::LogLevel::error, {"ERROR: in ", hook, ": ", error});
}

namespace {

// What a package has logged, in the frame of `period` and in all, and whether the log has said that it left lines out:
// it says so once for the package, not once a frame.
// The app's own lines about what the package asks of it count as the package's while its calls run.
struct Logged final : host::LogAccount {
    std::size_t admit(host::LogLevel level, std::string_view message) override;

    std::uint64_t period = 0;
    std::size_t inFrame = 0;
    std::size_t inAll = 0;
    bool toldOfFrame = false;
    bool toldOfAll = false;
};

// The key of the package's Logged, a userdata made with its state.
constexpr char kLogged = 0;

Logged* loggedOf(lua_State* state) {
    Logged* logged = lua_rawgetp(state, LUA_REGISTRYINDEX, &kLogged) == LUA_TUSERDATA
                         ? static_cast<Logged*>(lua_touserdata(state, -1))
                         : nullptr;
    lua_pop(state, 1);
    return logged;
}

// Whether the package may log this much more now. Past a bound the log says once that the rest is left out.
bool mayLog(Logged& logged, std::size_t bytes) {
    using rates::kMostLoggedInAll;
    using rates::kMostLoggedInFrame;
    const std::uint64_t period = scene::Scene::hasInstance() ? scene::Scene::instance().period() : 0;
    if (logged.period != period) {
        logged.period = period;
        logged.inFrame = 0;
    }
    if (logged.inAll + bytes > kMostLoggedInAll) {
        if (!std::exchange(logged.toldOfAll, true))
            host::logError("ERROR: a package logged more than {} MiB; the rest of its lines are left out",
                           kMostLoggedInAll >> 20);
        return false;
    }
    if (logged.inFrame + bytes > kMostLoggedInFrame) {
        if (!std::exchange(logged.toldOfFrame, true))
            host::logError(
                "ERROR: a package logged more than {} KiB in a frame; the rest of the frame's lines are left out",
                kMostLoggedInFrame >> 10);
        return false;
    }
    logged.inFrame += bytes;
    logged.inAll += bytes;
    return true;
}

std::size_t Logged::admit(host::LogLevel, std::string_view message) {
    const std::size_t kept = std::min(message.size(), LogLine::kLongest);
    return mayLog(*this, kept) ? kept : 0;
}

} // namespace

host::LogAccount* logAccountOf(lua_State* state) {
    return loggedOf(state);
}

void openPackageLog(lua_State* state) {
    new (lua_newuserdatauv(state, sizeof(Logged), 0)) Logged();
    lua_rawsetp(state, LUA_REGISTRYINDEX, &kLogged);
}

void logFor(lua_State* state, host::LogLevel level, const LogLine& line) {
    // A call that waits for the next frame has not failed.
    if (state && level == host::LogLevel::error && lua::skipsCalls(state))
        return;
    // Counted here, and so not again as the app's own lines of the package's calls; and so is what says that lines
    // are left out.
    const host::LogScope counted(nullptr);
    Logged* logged = state ? loggedOf(state) : nullptr;
    if (logged && !mayLog(*logged, std::min(line.length(), LogLine::kLongest)))
        return;
    host::writeLog(level, line.text());
}

void logFor(lua_State* state, host::LogLevel level, std::initializer_list<std::string_view> pieces) {
    LogLine line;
    for (const std::string_view piece : pieces)
        line << piece;
    logFor(state, level, line);
}

LogLine& LogLine::operator<<(std::string_view piece) {
    kept_.append(piece.substr(0, kLongest - std::min(kLongest, kept_.size())));
    length_ += piece.size();
    return *this;
}

std::string LogLine::text() const {
    return length_ > kept_.size() ? fmt::format("{} (and {} bytes more)", kept_, length_ - kept_.size()) : kept_;
}

int raiseError(lua_State* state, const std::string& message) {
    luaL_traceback(state, state, message.c_str(), 1);
    return lua_error(state);
}

std::size_t childIndexArgument(lua_State* state, int index, const scene::Node& parent) {
    if (lua_isnoneornil(state, index))
        return scene::Node::kOnTop;
    const auto places = static_cast<lua_Integer>(parent.childHolder().children().size()) + 1;
    return lua::checked<std::size_t>(state, index, {1, places}) - 1;
}

std::shared_ptr<scene::Texture> textureArgument(lua_State* state, int index) {
    return lua::get<std::shared_ptr<scene::Texture>>(state, index);
}

std::shared_ptr<scene::Texture> textureOfNode(lua_State* state, int index) {
    if (!lua::toObject(state, index, lua::typeOf<scene::Node>))
        return nullptr;
    lua_getfield(state, index, "texture_id");
    auto texture = lua_isnil(state, -1) ? nullptr : textureArgument(state, -1);
    lua_pop(state, 1);
    return texture;
}

std::string fileNameArgument(lua_State* state, int index) {
    // No file or entry has a longer name than an archive may give one: a longer name names nothing, and goes on cut,
    // so that the copies that loading makes of it, and the line that says it is missing, stay small.
    constexpr std::size_t kLongest = rates::kLongestFileName;
    std::size_t length = 0;
    const char* name = luaL_checklstring(state, index, &length);
    if (length > kLongest)
        return std::string(name, kLongest) + "...";
    return std::string(name, length);
}

scene::ImageSource imageArgument(lua_State* state, int index) {
    if (const auto* bitmap = static_cast<host::Bitmap*>(lua::toObject(state, index, lua::typeOf<host::Bitmap>)))
        return *bitmap;
    return fileNameArgument(state, index);
}

} // namespace vosa::script
