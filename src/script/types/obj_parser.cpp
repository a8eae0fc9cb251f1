#include "content/models/obj_parser.h"

#include "base/rates.h"
#include "lua/state.h"
#include "script/binding.h"
#include "script/types/types.h"

#include <array>
#include <climits>

namespace vosa::script {
namespace {

using content::ObjHandlers;
using content::ObjStatement;
using Handled = ObjHandlers::Handled;

// A script gives every one of them, by these names.
enum class Handler {
    check_function,
    vertex,
    normal,
    texcoord,
    start_face,
    face_vtn,
    end_face,
    line,
    material_def,
    material_attr,
    material,
    group,
    smoothing_group,
};

constexpr std::array kHandlerNames = {"check_function", "vertex",   "normal",         "texcoord",     "start_face",
                                      "face_vtn",       "end_face", "line",           "material_def", "material_attr",
                                      "material",       "group",    "smoothing_group"};

// Where parse keeps what it works with, after its two arguments.
constexpr int kTracer = 3;
constexpr int kStatement = 4; // a table whose `error` is that of the model's statement being read
constexpr int kCheck = 5;
constexpr int kFirstHandler = 6;
constexpr int kRoomForArguments = 8;

// Gives back a value that is there, and else raises the parse error of the statement that the model is at, which it
// keeps. The parse hands it to the script's `check_function` handler.
int check(lua_State* state) {
    if (!lua_isnoneornil(state, 1)) {
        lua_settop(state, 1);
        return 1;
    }
    lua_getfield(state, ownUpvalue(1), "error");
    luaL_traceback(state, state, lua_tostring(state, -1), 1);
    return lua_error(state);
}

constexpr Member kCheckFunction = {"check", check, Access::reads, kFree, Kind::handedOut};

// A handler's error with the calls that led to it. A parse error that the check raised has them already.
int traced(lua_State* state) {
    const char* message = luaL_tolstring(state, 1, nullptr);
    if (!content::isParseError(message))
        luaL_traceback(state, state, message, 1);
    return 1;
}

// Stands for the model's check function among a handler's arguments.
struct CheckFunction {};

// A script's handlers, each called in protected mode, so that one that raises fails its statement.
class ScriptHandlers final : public ObjHandlers {
public:
    explicit ScriptHandlers(lua_State* state) : state_(state) {}

    Handled check_function(const ObjStatement& statement) override {
        lua::push(state_, statement.error());
        lua_setfield(state_, kStatement, "error");
        return call(Handler::check_function, CheckFunction());
    }

    Handled vertex(glm::dvec3 position) override { return call(Handler::vertex, position); }
    Handled normal(glm::dvec3 direction) override { return call(Handler::normal, direction); }
    Handled texcoord(glm::dvec3 uvw) override { return call(Handler::texcoord, uvw); }

    Handled face(const std::vector<Reference>& corners) override {
        Handled handled = call(Handler::start_face);
        for (const Reference& corner : corners) {
            handled =
                handled.and_then([&] { return call(Handler::face_vtn, corner.vertex, corner.texture, corner.normal); });
        }
        return handled.and_then([&] { return call(Handler::end_face); });
    }

    Handled line(const std::vector<Reference>& points) override {
        Handled handled;
        for (const Reference& point : points)
            handled = handled.and_then([&] { return call(Handler::line, point.vertex, point.texture); });
        return handled;
    }

    Handled material_def(const std::string& name) override { return call(Handler::material_def, name); }

    Handled material_attr(const std::string& keyword, const Attribute& value) override {
        return std::visit([&](const auto& given) { return call(Handler::material_attr, keyword, given); }, value);
    }

    Handled material(const std::string& name) override { return call(Handler::material, name); }
    Handled group(const std::vector<std::string>& names) override { return call(Handler::group, names); }

    // Off is false.
    Handled smoothing_group(std::optional<double> number) override {
        if (number)
            return call(Handler::smoothing_group, *number);
        return call(Handler::smoothing_group, false);
    }

private:
    void pushValue(CheckFunction) { lua_pushvalue(state_, kCheck); }
    void pushValue(bool truth) { lua_pushboolean(state_, truth); }
    void pushValue(double number) { lua::pushNumber(state_, number); }
    void pushValue(std::optional<double> number) { lua::push(state_, number); }
    void pushValue(const std::string& text) { lua::push(state_, text); }

    void pushValue(glm::dvec3 numbers) {
        for (int i = 0; i < 3; ++i)
            lua::pushNumber(state_, numbers[i]);
    }

    // A list.
    void pushValue(const std::vector<std::string>& texts) {
        lua_createtable(state_, static_cast<int>(texts.size()), 0);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            lua::push(state_, texts[i]);
            lua_rawseti(state_, -2, static_cast<lua_Integer>(i + 1));
        }
    }

    template <class... A>
    Handled call(Handler handler, const A&... arguments) {
        const int top = lua_gettop(state_);
        lua_pushvalue(state_, kFirstHandler + static_cast<int>(handler));
        (pushValue(arguments), ...);
        if (lua_pcall(state_, lua_gettop(state_) - top - 1, 0, kTracer) == LUA_OK)
            return {};
        const char* message = lua_tostring(state_, -1);
        std::string error = message ? message : "error";
        lua_settop(state_, top);
        return failure("{}", error);
    }

    lua_State* state_;
};

bool isCallable(lua_State* state, int index) {
    if (lua_isfunction(state, index))
        return true;
    const bool callable = luaL_getmetafield(state, index, "__call") != LUA_TNIL;
    if (callable)
        lua_pop(state, 1);
    return callable;
}

// Reads a model file and its libraries, and tells the script's handlers of each statement in order.
int parse(lua_State* state) {
    const std::string name = luaL_checkstring(state, 1);
    luaL_checktype(state, 2, LUA_TTABLE);
    lua_settop(state, 2);
    luaL_checkstack(state, kFirstHandler + static_cast<int>(kHandlerNames.size()) + kRoomForArguments, nullptr);
    lua_pushcfunction(state, traced);
    lua_newtable(state);
    lua_pushvalue(state, kStatement);
    pushDeclared(state, kCheckFunction, 1);
    for (const char* handler : kHandlerNames) {
        lua_getfield(state, 2, handler);
        if (!isCallable(state, -1))
            return luaL_error(state, "the handlers lack %s", handler);
    }

    Result<> parsed;
    {
        ScriptHandlers handlers(state);
        parsed = content::parseObj(name, handlers);
    }
    if (parsed)
        return 0;
    // An error that a statement has of its own carries no trace of the calls yet.
    lua::push(state, parsed.error());
    if (parsed.error().find('\n') == std::string::npos)
        luaL_traceback(state, state, lua_tostring(state, -1), 1);
    return lua_error(state);
}

// A text's lines as a list, each spending what the parse spends on a byte, and an instruction more.
int makeLines(lua_State* state) {
    std::size_t length = 0;
    const char* text = luaL_checklstring(state, 1, &length);
    lua::spend(state, static_cast<std::int64_t>(length) * rates::kInstructionsPerParsedByte);
    const auto lines = content::makeLines({text, length});
    lua::spend(state, static_cast<std::int64_t>(lines.size()) * rates::kInstructionsPerKey);
    lua_createtable(state, static_cast<int>(std::min<std::size_t>(lines.size(), INT_MAX)), 0);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        lua_pushlstring(state, lines[index].data(), lines[index].size());
        lua_rawseti(state, -2, static_cast<lua_Integer>(index + 1));
    }
    return 1;
}

// A parse reads the files and calls the handlers, spending as it goes.
constexpr Member kObjParser[] = {
    {.name = "parse", .function = parse, .access = Access::reads, .cost = kSized, .handsOut = &kCheckFunction},
    {"makeLines", makeLines, Access::reads, kSized},
};

} // namespace

const Declaration types::kObjParserModuleDeclaration{"obj_parser", Declaration::Of::module, kObjParser};

} // namespace vosa::script
