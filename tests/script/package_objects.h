#pragma once

#include "desktop/platform.h"
#include "desktop/video/ffmpeg_video_player.h"
#include "script/declaration.h"
#include "support/driver.h"

#include <fmt/format.h>
#include <lua.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

// What the tests that call every declared member from a package share: the objects that a package makes of each
// class, the operators that make a class's metamethods run, and the lists of what the state declares, as values of
// Lua that the packages are given.
namespace vosa::script {

// A package's chunk that defines `scene`, `archive` (to be set to `zipfile` by the constructor), `operators` (how a
// package makes each operator of an object run, by the metamethod), `takesNone` (the operators that take no value
// besides the object) and `objectMakers` (a list of a class's name and a function that makes one of its objects, for
// each class whose constructor needs arguments or whose objects only others give).
inline constexpr const char* kPackageObjects = R"(
local scene = (require 'scene').instance()
local archive
-- How a package makes each declared operator of a class's objects run.
local operators = {
    __index = function(o, a) return o[a] end,
    __newindex = function(o, a, b) o[a] = b end,
    __len = function(o) return #o end,
    __eq = function(o, a) return o == a, a == o end,
    __lt = function(o, a) return o < a, a < o end,
    __le = function(o, a) return o <= a, a <= o end,
    __tostring = function(o) return tostring(o) end,
    __call = function(o, ...) return o(...) end,
    __concat = function(o, a) return o .. a, a .. o end,
    __unm = function(o) return -o end,
    __add = function(o, a) return o + a, a + o end,
    __sub = function(o, a) return o - a, a - o end,
    __mul = function(o, a) return o * a, a * o end,
    __div = function(o, a) return o / a, a / o end,
    __mod = function(o, a) return o % a, a % o end,
    __pow = function(o, a) return o ^ a, a ^ o end,
    __idiv = function(o, a) return o // a, a // o end,
    __pairs = function(o) return pairs(o) end,
}
local takesNone = {__len = true, __tostring = true, __unm = true, __pairs = true}

local function png()
    local b = (require 'bitmap').newWithSize(8, 8)
    b:clear(255, 0, 0)
    return b
end
local context = {fonts = {}, translations = {cancel = 'Cancel'}}
local function particles() return (require 'particles').new({image = 'circle.png'}) end
local function plane() return (require 'plane').new(100, 100, 4, 4) end
local function carousel()
    local c = (require 'carousel').new('c', 100, 100)
    c:add((require 'object').new('item'))
    c:prepare()
    return c
end
-- One object of each class whose constructor needs arguments, or whose objects only others give, made as a package
-- would, by its class's name.
local objectMakers = {
    {'bitmap', png},
    {'Mat4', function() return (require 'matrix').identity() end},
    {'Vec2', function() return (require 'vec2').one() end},
    {'Vec4', function() return (require 'vec4').one() end},
    {'gaussian_blur', function() return (require 'gaussian_blur').new(64, 64, true, 4) end},
    {'bloom', function() return (require 'bloom').new(64, 64) end},
    {'motion_blur', function() return (require 'motion_blur').new(64, 64, true, 4) end},
    {'plane', plane},
    {'PlaneData', function() return plane().coordinates[1] end},
    {'pagecurl', function() return (require 'pagecurl').new(100, 100, 4, 4, 10) end},
    {'particles', particles},
    {'emitter', function() return particles().emitter end},
    {'particle_list', function() return particles().particles end},
    {'masked_image', function() return (require 'masked_image').new('red.png', 'red.png') end},
    {'masked_fbo_object', function() return (require 'masked_fbo_object').new('m', 64, 64, 'red.png') end},
    {'image_cropped', function() return (require 'image_cropped').new('red.png', 4, 4) end},
    {'image_mirror_old', function() return (require 'image_mirror_old').new(png(), 'bitmap') end},
    {'image', function() return (require 'image').new('red.png') end},
    {'image_ref', function() return (require 'image_ref').new((require 'image').new('red.png')) end},
    {'fbo_ref', function() return (require 'fbo_ref').new((require 'fbo_object').new()) end},
    {'button', function() return (require 'button').new('red.png') end},
    {'sprite', function() return (require 'sprite').new('red.png', 2, 2) end},
    {'sprite_sheet', function() return (require 'sprite').newSheet('red.png', 2, 2) end},
    {'mesh', function() return (require 'mesh').new('grey.obj') end},
    {'model', function() return (require 'mesh').new('grey.obj').model end},
    {'video', function() return (require 'video').new('clip.mov') end},
    {'mesh_video', function() return (require 'mesh_video').new('tri', 'clip.mov') end},
    {'togglebutton', function() return (require 'togglebutton').new({status = true}) end},
    {'dropdown', function()
        return (require 'dropdown').new((require 'focusable').new(), (require 'object').new()) end},
    {'full_alert', function() return (require 'full_alert').new(context, 'Offline', 'Exit', 'Retry') end},
    {'multi_choice_alert', function()
        return (require 'multi_choice_alert').new(context, 'Which?', {{title = 'One'}}) end},
    {'carousel', carousel},
    {'carousel_item', function() return carousel().itemcontainer.children[1] end},
    {'Zip', function() return archive end},
    {'lazyziprequire', function() return (require 'lazyziprequire').new('driven.zip', 'image', 'red.png') end},
    {'int_array', function() return png():getPixelData() end},
    {'texture', function() return (require 'gaussian_blur').new(64, 64, true, 4):getTextureId() end},
    {'picture', function() return (require 'textview_render').new():renderHtml('<b>driven</b>', 100) end},
    {'viewport_helper', function() return (require 'effect_helper').getViewportHelper() end},
    {'scene', function() return scene end},
    {'font', function() return (require 'fonts').defaultFont() end},
}
)";

// The files that the driven package carries, for the classes that are made of them: a model, a model script for a
// video's mesh, and beside them a picture and a video.
inline constexpr const char* kVideo = "clip.mov";
inline constexpr const char* kModel = "v -10 -10 0\nv 10 -10 0\nv 0 10 0\nvn 0 0 -1\nf 1//1 2//1 3//1";
inline constexpr const char* kModelScript = R"(
local function corner(x, y, u) return {vertex = {x, y, 0}, normal = {0, 0, 1}, texture = {u, 0.5}} end
return {meshes = {{faces = {{corner(-0.5, -0.5, 0.1), corner(0.5, -0.5, 0.1), corner(0, 0.5, 0.1)}}}}}
)";

// What the driver calls: Lua's own libraries, whose functions the package lists itself (the rows that replace some of
// them among them), and every declared member: the functions of each module, and the methods, setters, getters and
// metamethods of each class, by the name that its objects' metatables give. A member declared anywhere is driven
// without more work.
inline std::vector<std::string> reachableLibraries(lua_State* state) {
    std::vector<std::string> libraries{"_G", "string", "table", "utf8", "math", "coroutine"};
    for (const DeclaredMember& member : declaredMembers(state)) {
        if (member.of == Declaration::Of::module && std::ranges::find(libraries, member.owner) == libraries.end())
            libraries.push_back(member.owner);
    }
    return libraries;
}

// What the driver's package is told of the classes, as values of Lua.
struct Classes {
    // From each class's name to its members' names: a setter's with "=" after it, a getter's with "?", each class with
    // the members that it takes over from its bases.
    std::string members;
    // From each class's name to its base's.
    std::string bases;
    // The members that hand out a function, as "owner.name".
    std::string handingOut;
};

// With `inherited`, each class lists what it takes over from its bases; else only the members that it declares.
inline Classes declaredClasses(lua_State* raw, bool inherited = true) {
    std::map<std::string, std::set<std::string>> classes;
    std::map<std::string, std::string> bases;
    std::set<std::string> handingOut;
    const auto suffix = [](Kind kind) { return kind == Kind::setter ? "=" : kind == Kind::getter ? "?" : ""; };
    for (const DeclaredMember& member : declaredMembers(raw)) {
        if (member.row->handsOut)
            handingOut.insert(member.owner + "." + member.name);
        if (member.of == Declaration::Of::type)
            classes[member.owner].insert(member.name + suffix(member.kind));
    }
    // The members that each class takes over from its bases, as its metatable holds them, once every module has made
    // its classes.
    for (const DeclaredMember& member : declaredMembers(raw)) {
        if (member.of != Declaration::Of::module)
            continue;
        lua_getglobal(raw, "require");
        lua_pushstring(raw, member.owner.c_str());
        if (lua_pcall(raw, 1, 0, 0) != LUA_OK)
            lua_pop(raw, 1);
    }
    for (lua_pushnil(raw); lua_next(raw, LUA_REGISTRYINDEX); lua_pop(raw, 1)) {
        if (lua_type(raw, -2) != LUA_TLIGHTUSERDATA || lua_type(raw, -1) != LUA_TTABLE)
            continue;
        if (lua_getfield(raw, -1, "__metatable") != LUA_TSTRING || !classes.contains(lua_tostring(raw, -1))) {
            lua_pop(raw, 1);
            continue;
        }
        const std::string name = lua_tostring(raw, -1);
        lua_pop(raw, 1);
        if (const lua::Type* base = static_cast<const lua::Type*>(lua_touserdata(raw, -2))->parent)
            bases[name] = base->name;
        if (!inherited)
            continue;
        std::set<std::string>& members = classes[name];
        for (const auto& [table, kind] :
             {std::pair{"methods", Kind::method}, {"setters", Kind::setter}, {"getters", Kind::getter}}) {
            if (lua_getfield(raw, -1, table) == LUA_TTABLE) {
                for (lua_pushnil(raw); lua_next(raw, -2); lua_pop(raw, 1)) {
                    if (lua_type(raw, -2) == LUA_TSTRING && isDeclared(raw, -1))
                        members.insert(lua_tostring(raw, -2) + std::string(suffix(kind)));
                }
            }
            lua_pop(raw, 1);
        }
        for (lua_pushnil(raw); lua_next(raw, -2); lua_pop(raw, 1)) {
            if (lua_type(raw, -2) == LUA_TSTRING && std::string_view(lua_tostring(raw, -2)).starts_with("__") &&
                isDeclared(raw, -1))
                members.insert(lua_tostring(raw, -2));
        }
    }
    Classes listed{"{", "{", "{"};
    for (const auto& [name, members] : classes) {
        listed.members += fmt::format("['{}'] = {{", name);
        for (const std::string& member : members)
            listed.members += fmt::format("'{}', ", member);
        listed.members += "}, ";
    }
    for (const auto& [name, base] : bases)
        listed.bases += fmt::format("['{}'] = '{}', ", name, base);
    for (const std::string& name : handingOut)
        listed.handingOut += fmt::format("'{}', ", name);
    listed.members += "}";
    listed.bases += "}";
    listed.handingOut += "}";
    return listed;
}

// Has the test's app play videos with the host's own player, for a video's mesh to be made.
inline void useTheHostsVideoPlayer(test::Driver& driver) {
    driver.host.handOver.newVideoPlayer = [&driver] {
        return std::make_unique<desktop::FfmpegVideoPlayer>(driver.host.platform().assets, driver.host.sys,
                                                            driver.host.events);
    };
}

// What the app logs of what it refuses a package's call: a shader that does not compile, a framebuffer that cannot be
// made, a text that cannot be rendered.
inline void allowTheAppsRefusals(test::Driver& driver) {
    for (const char* refused : {"ERROR:", "Shader compilation failed", "error: ", "create framebuffer object",
                                "A text could not be rendered"})
        driver.host.log.allowError(refused);
}

} // namespace vosa::script
