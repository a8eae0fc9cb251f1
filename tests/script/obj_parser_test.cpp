/*
 * Checks the calls that the model parser makes to a script's handlers, and what it reports when a
 * model or a handler fails. A shared Lua module, the recorder, builds one handler for each name,
 * turns every call into text and then passes it to the test's own handler, if there is one. It
 * packs arguments with their count, so trailing nils show up in the text, and it prints a function
 * as `true` if that function returns the 7 it is given. The tests compare the joined calls, or the
 * first line of the error, with the log.
 */
#include "script/script_test.h"

namespace vosa::script {
namespace {

// Every handler, each writing down its call; `calls` tells them all in order.
constexpr std::string_view kRecorder = R"(
local parser = require 'obj_parser'
local names = {'check_function', 'vertex', 'normal', 'texcoord', 'start_face', 'face_vtn', 'end_face', 'line',
               'material_def', 'material_attr', 'material', 'group', 'smoothing_group'}
local recorder = {}

function recorder.handlers(own)
    local calls, handlers = {}, {}
    for _, name in ipairs(names) do
        handlers[name] = function(...)
            local given = table.pack(...)
            for i = 1, given.n do
                local value = given[i]
                given[i] = type(value) == 'table' and '{' .. table.concat(value, ',') .. '}'
                           or type(value) == 'function' and tostring(value(7) == 7) or tostring(value)
            end
            calls[#calls + 1] = name .. '(' .. table.concat(given, ',', 1, given.n) .. ')'
            if own and own[name] then own[name](...) end
        end
    end
    return handlers, function() return table.concat(calls, ' ') end
end

-- The first line of what parse raised, whether a script's message is in it, and how many traces follow.
function recorder.failure(name, handlers)
    local parsed, error = pcall(parser.parse, name, handlers)
    local _, traces = string.gsub(tostring(error), 'stack traceback', '')
    return parsed, string.match(tostring(error), '[^\n]*'), string.find(tostring(error), 'no thanks', 1, true) ~= nil,
           traces
end

return recorder
)";

// Packs the odd forms into one model: a keyword in capitals, a texture coordinate with one number,
// a negative index, corners that lack parts, and a face that a backslash before CRLF continues on
// the next line.
constexpr std::string_view kModel = "# a cube, once\n"
                                    "mtllib a.mtl\n"
                                    "o cube\n"
                                    "v 1 -2 3.5\n"
                                    "VN 0 0 -1\n"
                                    "vt 0.1\n"
                                    "g one two\n"
                                    "s off\n"
                                    "usemtl skin\n"
                                    "f 1/1/1 -1//1 \\\r\n"
                                    "1 \r\n"
                                    "l 1 1/1\n"
                                    "s 2\n";

// The keys reach the handler in lower case, and the picture's name comes with the model's
// directory in front, as `./m/skin.png`.
constexpr std::string_view kLibrary = "newmtl skin\nKd 1 0.5 0\nNs 10\nmap_Kd skin.png\n";

TEST_F(ScriptTest, AModelsHandlersHearOfEachStatementInOrder) {
    const auto package = run({{"recorder.lua", kRecorder}, {"m/a.obj", kModel}, {"m/a.mtl", kLibrary}, {"main.lua", R"(
        return {new = function()
            local handlers, calls = (require 'recorder').handlers()
            require('obj_parser').parse('./m/a.obj', handlers)
            print('calls', calls())
            return (require 'object').new()
        end}
    )"}});
    ASSERT_TRUE(package) << package.error();
    // `check_function` comes before each line of the model, the comment and the `o` line included,
    // but not before the library's lines. The continued face counts as one line. Missing texture
    // coordinates become 0, missing parts of a corner become nil, and -1 is passed on as written.
    // `s off` arrives as false, `s 2` as a number.
    EXPECT_TRUE(driver.host.log.contains(
        "calls\tcheck_function(true) check_function(true) material_def(skin) material_attr(kd,1,0.5,0) "
        "material_attr(ns,10) material_attr(map_kd,./m/skin.png) check_function(true) check_function(true) "
        "vertex(1,-2,3.5) check_function(true) normal(0,0,-1) check_function(true) texcoord(0.1,0,0) "
        "check_function(true) group({one,two}) check_function(true) smoothing_group(false) check_function(true) "
        "material(skin) check_function(true) start_face() face_vtn(1,1,1) face_vtn(-1,nil,1) face_vtn(1,nil,nil) "
        "end_face() check_function(true) line(1,nil) line(1,1) check_function(true) smoothing_group(2)"))
        << testing::PrintToString(driver.host.log.lines());
}

TEST_F(ScriptTest, AModelThatIsWrongOrAHandlerThatRaisesNamesItsFileAndLine) {
    const auto package = run({{"recorder.lua", kRecorder},
                              {"a.obj", "mtllib a.mtl\nv 1 2 3\nf 1 1 1\nvn 1 2\n"},
                              {"a.mtl", "newmtl skin\nKd 1 0.5 0\n"},
                              {"main.lua", R"(
        local check
        local cases = {
            raises = {vertex = function() error('no thanks') end},
            checks = {face_vtn = function(v, t) check(t) end},
            ['checks in a library'] = {material_attr = function() check(nil) end},
            ['raises in a library'] = {material_attr = function() error('no thanks') end},
            ['is wrong'] = {},
        }
        return {new = function()
            local recorder = require 'recorder'
            for name, own in pairs(cases) do
                own.check_function = function(given) check = given end
                print(name, recorder.failure('a.obj', (recorder.handlers(own))))
            end
            local handlers, calls = recorder.handlers()
            handlers.smoothing_group = nil
            print('lacks one', pcall(require('obj_parser').parse, 'a.obj', handlers))
            print('called', calls() == '')
            return (require 'object').new()
        end}
    )"}});
    ASSERT_TRUE(package) << package.error();
    const auto& log = driver.host.log;
    // `pairs` visits the cases in no fixed order, so each line is looked for by itself. A failed
    // check inside the library names the model's `mtllib` line, since that is where the checker
    // was handed out, while a raised error names the library's own line. The closing 1 says that
    // the stack trace appears once. A missing handler is found before any other is called.
    for (const char* line : {
             "raises\tfalse\terror reading file \"a.obj\", line 2, \"1 2 3\"\ttrue\t1",
             "checks\tfalse\terror reading file \"a.obj\", line 3, \"1 1 1\"\tfalse\t1",
             "checks in a library\tfalse\terror reading file \"a.obj\", line 1, \"a.mtl\"\tfalse\t1",
             "raises in a library\tfalse\terror reading file \"a.mtl\", line 2, \"1 0.5 0\"\ttrue\t1",
             "is wrong\tfalse\terror reading file \"a.obj\", line 4, \"1 2\"\tfalse\t1",
             "lacks one\tfalse\tthe handlers lack smoothing_group",
             "called\ttrue",
         })
        EXPECT_TRUE(log.contains(line)) << line << testing::PrintToString(log.lines());
}

// A file larger than any model is not parsed, and the log says so; one just as large as a model may be is.
TEST_F(ScriptTest, AModelFileLargerThanAnyIsNotParsed) {
    // The first part has 10 bytes and the newline takes one, so 16777205 times "x" makes exactly
    // 16777216 bytes, all but the vertex inside a comment. One more newline goes over the limit.
    constexpr std::size_t kLargest = 16 << 20;
    const std::string vertex = "v 1 2 3\n# ";
    const std::string largest = vertex + std::string(kLargest - vertex.size() - 1, 'x') + "\n";
    const std::string larger = largest + "\n";
    driver.host.log.expectError("ERROR: the file larger.obj has 16777217 bytes, more than 16777216");
    const auto package =
        run({{"recorder.lua", kRecorder}, {"largest.obj", largest}, {"larger.obj", larger}, {"main.lua", R"(
        return {new = function()
            local recorder = require 'recorder'
            for _, name in ipairs({'largest.obj', 'larger.obj'}) do
                local handlers, calls = recorder.handlers()
                require('obj_parser').parse(name, handlers)
                print(name, calls())
            end
            return (require 'object').new()
        end}
    )"}});
    ASSERT_TRUE(package) << package.error();
    EXPECT_TRUE(driver.host.log.contains("largest.obj\tcheck_function(true) vertex(1,2,3) check_function(true)"));
    // `parse` returns for the larger file too instead of raising, so the loop gets to print this
    // line.
    EXPECT_TRUE(driver.host.log.contains("larger.obj\t"));
}

} // namespace
} // namespace vosa::script
