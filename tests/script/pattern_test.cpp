/*
 * Checks the replaced Lua functions by comparison: a chunk runs once in a state with Lua's own
 * libraries and once in a state with ours, and the two outcomes must be the same text, refusals
 * and their messages included. The chunks come from fixed lists, from every byte after an escape,
 * and from patterns put together at random. Two things have no stock counterpart to compare with
 * and are checked on our side alone: that a gsub which changes nothing takes no memory for a copy,
 * and that work inside the matcher uses up the instruction budget.
 */
#include "lua/state.h"
#include "script/declaration.h"
#include "script/sandbox.h"
#include "script/types/types.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lua.hpp>

#include <random>

namespace vosa::script {
namespace {

// Runs the same call in a state with the stock string library and in one with our matcher, and tells each outcome as
// text: "ok" or "error", then the type and value of each result.
class PatternTest : public testing::Test {
protected:
    // Ours has the string table's rows, or, sandboxed, all that a package's state replaces.
    explicit PatternTest(bool sandboxed = false) {
        // Both states get the stock libraries and the same helpers first, and ours is changed
        // afterwards. The helpers look up `pcall` and `string.gmatch` by name when they are
        // called, so in our state they reach the replacements although they were compiled before
        // them.
        for (lua_State* state : {stock_, ours_}) {
            luaL_openlibs(state);
            // `show` counts with select('#'), so nils at the end are still told, and it puts the
            // type before the value, so the number 1 and the text '1' differ. `collect` gives up
            // after 101 finds, so an iterator that never ends fails the comparison rather than
            // hanging the test. `bytes` holds each byte from 0 to 255 once, in order.
            luaL_dostring(state, R"(
                function show(ok, ...)
                    local out = {ok and 'ok' or 'error'}
                    for i = 1, select('#', ...) do
                        local v = select(i, ...)
                        out[#out + 1] = type(v) .. ':' .. tostring(v)
                    end
                    return table.concat(out, ' ')
                end
                function try(f, ...) return show(pcall(f, ...)) end
                function collect(s, p, init)
                    local found = {}
                    for a, b in string.gmatch(s, p, init) do
                        found[#found + 1] = tostring(a) .. '|' .. tostring(b)
                        if #found > 100 then break end
                    end
                    return table.concat(found, ',')
                end
                bytes = {}
                for i = 0, 255 do bytes[#bytes + 1] = string.char(i) end
                bytes = table.concat(bytes)
            )");
        }
        // Either call goes over libraries that are already open, so whatever it does not replace
        // stays as it is in the stock state.
        if (sandboxed)
            openSandbox(ours_);
        else
            declareLibrary(ours_, types::kStringDeclaration);
    }

    ~PatternTest() override {
        lua_close(stock_);
        lua_close(ours_);
    }

    // The outcome of the chunk, whose arguments are the texts given.
    static std::string outcome(lua_State* state, const std::string& chunk, const std::vector<std::string>& arguments) {
        // The name "=case" makes the positions in messages read "case:1:" in both states, whatever
        // the chunk's text is. A chunk that does not compile gives its message as the outcome.
        if (luaL_loadbuffer(state, chunk.data(), chunk.size(), "=case") != LUA_OK)
            return lua_tostring(state, -1);
        // Pushed above the chunk, the texts become its `...`. They go in with their length, so a
        // zero byte inside one reaches the script.
        for (const std::string& argument : arguments)
            lua_pushlstring(state, argument.data(), argument.size());
        // One result is asked for, whatever the chunk returns. An error that the chunk did not
        // catch itself is marked as uncaught, so it cannot be mistaken for a refusal that `try`
        // has told.
        if (lua_pcall(state, static_cast<int>(arguments.size()), 1, 0) != LUA_OK)
            return std::string("uncaught: ") + lua_tostring(state, -1);
        // A chunk has to end with a text or a number, because lua_tostring gives a null pointer
        // for anything else and no std::string can be made from that. The copy is taken before the
        // pop, since Lua may free the text once nothing on the stack holds it.
        std::string result = lua_tostring(state, -1);
        lua_pop(state, 1);
        return result;
    }

    // The stock outcome is the expected one, so no test has to spell out results. A chunk must not
    // show a table or a function itself: tostring gives its address, which differs between the
    // states. That is why cases about such values show a comparison or a match on '^table: '
    // instead.
    void expectSame(const std::string& chunk, const std::vector<std::string>& arguments = {}) {
        const std::string expected = outcome(stock_, chunk, arguments);
        const std::string got = outcome(ours_, chunk, arguments);
        // A failure names the chunk with its arguments, without which a mismatch among the random
        // patterns could not be run again.
        std::string shown = chunk;
        for (const std::string& argument : arguments)
            shown += " | " + argument;
        EXPECT_EQ(got, expected) << shown;
    }

    // These are made before the constructor's body runs, and the fixture owns them until its
    // destructor. Each test has its own pair, but the cases within a test share it, so a chunk
    // that sets a global leaves it for the chunks after it.
    lua_State* stock_ = luaL_newstate();
    lua_State* ours_ = luaL_newstate();
};

TEST_F(PatternTest, MeansWhatTheStockLibraryMeans) {
    // Each entry is one Lua expression, with its backslashes doubled for C++. Several sit on both
    // sides of a limit: 32 captures are allowed and 33 refused, and 300 times 'a?' goes deeper
    // than the stock matcher recurses. Repeating 'a' 2^31 times, or 'ab' 2^30 times, asks for
    // 2147483648 bytes, one more than a signed 32-bit int holds.
    const char* cases[] = {
        // Plain text, and where a search starts.
        "string.find('hello world', 'o w')",
        "string.find('a.b', '.', 1, true)",
        "string.find('a+b', '+', 1, true)",
        "string.find('hello', 'l', 4)",
        "string.find('hello', 'l', -2)",
        "string.find('hello', 'l', -10)",
        "string.find('hello', 'l', 10)",
        "string.find('hello', '', 6)",
        "string.find('hello', '', 7)",
        "string.find('', '')",
        "string.find('hello', '', 0)",
        "string.find('hello', 'xyz')",
        "string.find('a\\0b', '\\0')",
        "string.find('a\\0b', '[\\0]')",
        "string.find('a\\0b', '.%z')",
        "string.find(12345, 3)",
        "string.find('x.y', '.', 2, false)",
        "string.find('abab', 'ab', -2, true)",
        // Anchors.
        "string.find('hello', '^h')",
        "string.find('hello', '^e')",
        "string.find('hello', '^e', 2)",
        "string.find('aaa', 'a-$')",
        "string.find('x$y', '$y')",
        "string.find('x$', 'x$')",
        "string.find('abc', 'b$')",
        "string.find('abc', '^$')",
        "string.find('', '^$')",
        "string.find('a^b', 'a^b')",
        "string.match('abc', '^(a)$')",
        // Classes, each against every byte.
        "bytes:gsub('[^%a]', '')",
        "bytes:gsub('[^%c]', '')",
        "bytes:gsub('[^%d]', '')",
        "bytes:gsub('[^%g]', '')",
        "bytes:gsub('[^%l]', '')",
        "bytes:gsub('[^%p]', '')",
        "bytes:gsub('[^%s]', '')",
        "bytes:gsub('[^%u]', '')",
        "bytes:gsub('[^%w]', '')",
        "bytes:gsub('[^%x]', '')",
        "bytes:gsub('%A', '')",
        "bytes:gsub('%C', '')",
        "bytes:gsub('%D', '')",
        "bytes:gsub('%G', '')",
        "bytes:gsub('%L', '')",
        "bytes:gsub('%P', '')",
        "bytes:gsub('%S', '')",
        "bytes:gsub('%U', '')",
        "bytes:gsub('%W', '')",
        "bytes:gsub('%X', '')",
        "bytes:gsub('.', '')",
        "bytes:gsub('%z', '')",
        "bytes:gsub('%q', '')",
        "bytes:gsub('%.', '')",
        // Sets.
        "bytes:gsub('[a-c]', '')",
        "bytes:gsub('[^a-c]', '')",
        "string.find('a]b', '[]]')",
        "string.find(']]a', '[^]]')",
        "string.find('x-a', '[a-]+')",
        "string.find('x-a', '[-a]+')",
        "string.match('_x1 y', '[%a_][%w_]*')",
        "string.find('a]', '[%]]')",
        "string.match('a-z', '[a%-z]+')",
        "string.match('12-3x', '[%d-]+')",
        "string.find('m', '[z-a]')",
        "string.find('a.b', '[.]')",
        "string.match('\\200\\201a', '[\\128-\\255]+')",
        "string.match('^^a', '[\\^a]+')",
        "string.match('a^', '[a^]+')",
        "string.match('%%a', '[%%]+')",
        // Repetition.
        "string.match('aaab', 'a*')",
        "string.match('aaab', 'a+')",
        "string.match('aaab', 'a-b')",
        "string.match('aaab', 'a?a?b')",
        "string.match('xaaab', 'a-')",
        "string.match('abcbd', '.-b')",
        "string.match('abcbd', '.*b')",
        "string.match('b', 'a+')",
        "string.match('', 'a*')",
        "string.match('**', '**')",
        "string.match('a+', 'a+%+')",
        "string.match('ab', '[ab]*?')",
        "string.match('aaa', '(a*)(a)')",
        "string.match('aaa', '(a-)(a)')",
        "string.match('xyz', '()y()')",
        // Captures and back-references.
        "string.find('hello', 'h()e()')",
        "string.find('hello', '(l)(l)')",
        "string.find('  x', '^%s*()')",
        "string.match('key = value', '(%w+)%s*=%s*(%w+)')",
        "string.match('2024-01-02', '(%d+)-(%d+)-(%d+)')",
        "string.match('say \"hi\" and \\'yo\\'', '([\"\\'])(.-)%1')",
        "string.match('aa', '(a)%1')",
        "string.match('abba', '(a)(b)%2%1')",
        "string.match('aa', '()%1')",
        "string.match('abab', '((a)b)%1')",
        "string.match('hello', '((l)(l))')",
        "string.match('abc', '(a(b)c)')",
        "string.match('hello', '.-', 3)",
        "string.match('hello', '^(h)(.*)$')",
        "string.match(string.rep('a', 32), string.rep('(a)', 32))",
        // Balances and frontiers.
        "string.match('f(a(b)c) d', '%b()')",
        "string.match('x \"a\" \"b\"', '%b\"\"')",
        "string.match('a)b(c', '%b)(')",
        "string.match('(((', '%b()')",
        "string.match('x(a)', '%b()$')",
        "string.gsub('THE (quick) fox', '%f[%a]%a+', '<%0>')",
        "string.gsub('hello world', '%f[%w]', '|')",
        "string.gsub('hello world', '%f[%W]', '|')",
        "string.find('abc', '%f[%a]')",
        "string.find('abc', '%f[%z]')",
        "string.gsub('a1b2', '%f[%d]', '#')",
        "string.gsub('aa bb', '%f[^%s]%a', '%0!')",
        // Iteration.
        "collect('one two  three', '%a+')",
        "collect('k=v, a=b', '(%w+)=(%w+)')",
        "collect('abc', '')",
        "collect('abc', '.-')",
        "collect('abc', 'x*')",
        "collect('^a^a', '^a')",
        "collect('hello', 'l', 4)",
        "collect('hello', '.', -2)",
        "collect('hello', '.', 10)",
        "collect('abc', '()')",
        "collect('a,b,,c', '([^,]*)')",
        "collect('abc', '%f[%w]()')",
        "collect('', '')",
        "collect('hello', '', 6)",
        "collect('hello', '', 7)",
        "collect(1231, 1)",
        "(function() local out = {} for w in string.gmatch(('x'):rep(3) .. ' y', '%a+') do collectgarbage() "
        "out[#out + 1] = w end return table.concat(out, ',') end)()",
        // Substitution.
        "string.gsub('hello world', 'o', '0')",
        "string.gsub('hello', '', '-')",
        "string.gsub('abc', '%w', '%0%0')",
        "string.gsub('abc', '(%w)', '%1-')",
        "string.gsub('hello world', '(%w+) (%w+)', '%2 %1')",
        "string.gsub('abc', 'b', '%%')",
        "string.gsub('abc', 'b', '%1')",
        "string.gsub('abc', '()b', '%1')",
        "string.gsub('aaa', 'a', 'b', 2)",
        "string.gsub('aaa', 'a', 'b', 0)",
        "string.gsub('aaa', 'a', 'b', -1)",
        "string.gsub('aaa', '^a', 'b')",
        "string.gsub('abc', 'x*', '-')",
        "string.gsub('abc', '%w', 5)",
        "string.gsub('abc', '%w', 1.5)",
        "string.gsub('$name is $age', '%$(%w+)', {name = 'x', age = 3})",
        "string.gsub('abc', '.', {a = 'x', b = false})",
        "string.gsub('abc', '(.)(.)', {a = 1})",
        "string.gsub('hello', 'l+', function(s) return #s end)",
        "string.gsub('abc', '()(.)', function(p, c) "
        "return c .. p end)",
        "string.gsub('abc', '.', function() end)",
        "string.gsub('abc', '.', function() return false end)",
        "string.gsub('abc', '.', function() return 2^53 end)",
        "string.gsub(123, 2, 'x')",
        "string.gsub('abc', '', function(s) return '[' .. s .. ']' end)",
        "('abc'):gsub('b', 'c')",
        "string.gsub('a.b', '%.', '%%.')",
        "string.gsub('x', 'x', 'a%%b%0c')",
        "string.gsub('', '', 'x')",
        "string.gsub('abc', '$', '!')",
        "string.gsub('abc', '^', '!')",
        "string.gsub('abc', '^$', '!')",
        // What it refuses.
        "string.find('a', '[a')",
        "string.find('a', '%')",
        "string.find('a', '(%')",
        "string.find('a', 'a)')",
        "string.match('a', '(()')",
        "string.find('a', '%1')",
        "string.find('a', '(a%2)')",
        "string.find('a', '%b')",
        "string.find('a', '%ba')",
        "string.find('a', '%f')",
        "string.find('a', '%fa')",
        "string.find('a', '[%')",
        "string.find('a', '[^')",
        "string.find('a', '[]')",
        "string.match('a', '(')",
        "string.find('a', '(')",
        "string.match('a', '(a')",
        "string.gsub('a', '(a', 'x')",
        "string.match('a', string.rep('()', 33))",
        "string.match(string.rep('a', 300), string.rep('a?', 300))",
        "string.find('a', '%0')",
        "string.gsub('abc', 'b', '%')",
        "string.gsub('abc', 'b', '%x')",
        "string.gsub('abc', 'b', '%2')",
        "string.gsub('abc', '(b)', '%2')",
        "string.gsub('abc', 'b', {b = true})",
        "string.gsub('abc', 'b', {b = {}})",
        "string.gsub('abc', 'b', function() return {} end)",
        "string.gsub('x', 'x')",
        "string.gsub('x', 'x', true)",
        "string.gsub('x', 'x', {}, 'a')",
        "string.gsub('x', 'x', nil, 'a')",
        "string.find(nil, 'x')",
        "string.find('x', nil)",
        "string.find('x', 'x', 'a')",
        "string.find('x', 'x', 1.5)",
        "string.match({}, 'x')",
        "string.gmatch('x')",
        "string.gmatch('x', 'x', 'y')",
        "string.gsub('abc', '.', function() error('no') end)",
        "collect('abc', '(')",
        "collect('abc', '%')",
        // Repeats.
        "string.rep('ab', 3, ',')",
        "string.rep('ab', 3)",
        "string.rep('x', 0)",
        "string.rep('x', -1)",
        "string.rep('', 5)",
        "string.rep('', 5, ',')",
        "string.rep('ab', 1, ',')",
        "string.rep('abc', 7, '--')",
        "#string.rep('abc', 1000, 'xy')",
        "string.rep('a', 2^62)",
        "string.rep('ab', 2^62, 'c')",
        "string.rep('a', 2^31)",
        "string.rep('ab', 2^30)",
        "string.rep('a', 2^30, 'b')",
        "string.rep(5, 2)",
        "string.rep('x', 1.5)",
        "string.rep('x', 3, 7)",
        "string.rep('x')",
        "string.rep()",
        "string.rep('a\\0', 3, '\\0')",
    };
    // The expression goes into a function of its own, so that an error it raises is caught by
    // `try` and compared as text. For instance, string.find('hello', 'l', 4) starts at the second
    // 'l' and gives "ok number:4 number:4". Braces in an expression do no harm, because it is an
    // argument of the format and not part of it.
    for (const char* expression : cases)
        expectSame(fmt::format("return try(function() return {} end)", expression));
}

// Every byte after an escape, alone and in a set: a class's letter in either case, or a character that stands for
// itself.
TEST_F(PatternTest, MeansTheSameForEveryByteAfterAnEscape) {
    // The loop takes in 0 and the bytes above 127. The byte is passed as an argument and joined to
    // the pattern in Lua, so quotes, backslashes and line breaks need no escaping in the chunk.
    for (int letter = 0; letter < 256; ++letter) {
        const std::string escaped(1, static_cast<char>(letter));
        expectSame("local letter = ... return try(string.gsub, bytes, '%' .. letter, '')", {escaped});
        // The same pair can mean something else inside a set: '%1' alone refers back to a capture
        // that this pattern does not have and is refused, while '[%1]' matches the character 1. In
        // the same way '%b' and '%f' want more after them only outside a set.
        expectSame("local letter = ... return try(string.gsub, bytes, '[%' .. letter .. ']', '')", {escaped});
    }
}

// Patterns of any shape, from pieces that meet in every way, against short subjects: what one says, the other says.
TEST_F(PatternTest, MeansTheSameForPatternsMadeAtRandom) {
    // Some pieces are whole items and others are fragments that take their meaning from what
    // follows. "%" before "a" makes a class, "[" before "^", "a" and "]" makes a set, and a "("
    // that nothing closes makes a pattern that may be refused. Both matches and messages are thus
    // compared.
    const char* pieces[] = {"a",      "b", ".", "%a", "%d", "[ab]", "[^a]", "[a-c]", "*",   "+",
                            "-",      "?", "(", ")",  "()", "%1",   "%2",   "%b()",  "^",   "$",
                            "%f[%a]", "%", "[", "]",  "%s", "1",    " ",    "%w+",   "(a)", "[%d%s]"};
    // The characters are those that the pieces can match, with 'a' in twice so that it turns up
    // more often.
    const char subjectCharacters[] = "ab1 (c)a";
    // The fixed seed gives the same patterns on each run with the same standard library. Another
    // library may draw others from it, since the standard leaves the distribution's method open.
    std::mt19937 random(25);
    // Gives an index from 0 to count - 1. The count must be at least 1, because 0 - 1 wraps round
    // to the largest size.
    const auto pick = [&](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    // The last argument is a replacement for gsub, but a starting position for find and match, so
    // these get nil and start at 1. The '<%0>' puts brackets around each match, which shows where
    // it began and ended, an empty one included.
    const std::string call = "local name, s, p = ... return try(string[name], s, p, name == 'gsub' and '<%0>' or nil)";
    const std::string iterate = "local s, p = ... return try(collect, s, p)";
    // Each round makes four comparisons, one for each of the three names and one for the
    // iteration, so 12000 in all.
    for (int round = 0; round < 3000; ++round) {
        std::string pattern;
        // One to six pieces, so a pattern is never empty.
        for (std::size_t count = 1 + pick(6); count > 0; --count)
            pattern += pieces[pick(std::size(pieces))];
        std::string subject;
        // No characters up to nine, so the empty subject is among them. The one taken off the
        // array's size leaves out the zero that ends the literal.
        for (std::size_t count = pick(10); count > 0; --count)
            subject += subjectCharacters[pick(sizeof subjectCharacters - 1)];
        for (const char* name : {"find", "match", "gsub"})
            expectSame(call, {name, subject, pattern});
        expectSame(iterate, {subject, pattern});
    }
}

// The rest of what a package's state replaces, successes included: its protected calls, which also come back from a
// yield, and the function that `coroutine.wrap` gives.
struct ReplacedTest : PatternTest {
    // The base's constructor does the work: given true, it opens the sandbox over the libraries
    // and the helpers, so here `try` runs through the replaced pcall as well.
    ReplacedTest() : PatternTest(true) {}
};

TEST_F(ReplacedTest, GiveTheStockResultsOnEveryPath) {
    // These are whole chunks, which call `show` or `try` themselves, because pcall is now under
    // test too: show(pcall(f)) tells what f gave, while try(pcall) tells how pcall refuses a
    // missing argument. In the case that resumes a coroutine twice, the first resume yields 6 and
    // the second passes in 7, so 7 + 1 and 9 come back through pcall: "ok number:6 / ok
    // boolean:true number:8 number:9". In the metatable cases, a bare setmetatable({}, C) is there
    // to put C in use.
    const char* cases[] = {
        "return show(pcall(function() return 1, 2 end))",
        "return show(pcall(function(...) return ... end, 1, nil, 3, nil))",
        "return select('#', pcall(function() end))",
        "return show(pcall(error, 'refused', 0))",
        "return show(pcall(error))",
        "return show(pcall(nil))",
        "return try(pcall)",
        "return show(pcall(pcall, error, 'inner'))",
        "local co = coroutine.wrap(function() return select('#', pcall(function() coroutine.yield() end)) end)"
        " co() return co()",
        "local co = coroutine.create(function() return pcall(function(a) return coroutine.yield(a) + 1, 9 end, 6) end)"
        " local first = show(coroutine.resume(co)) return first .. ' / ' .. show(coroutine.resume(co, 7))",
        "local co = coroutine.wrap(function() return xpcall(function() coroutine.yield() return 1, 2 end, print) end)"
        " co() return show(co())",
        "return show(xpcall(function(...) return ... end, print, 1, nil, 3))",
        "return show(xpcall(function() end, print))",
        "return show(xpcall(error, function(m) return 'handled ' .. m end, 'x', 0))",
        "return try(xpcall, print)",
        "return show(('hello world'):gsub('o', '0'))",
        "return show(('abc'):gsub('x', 'y'))",
        "return show(('abc'):gsub('%w', {a = 'A'}))",
        "return try(string.gsub, 'abc', '%w', {b = true})",
        "return show(('hello'):gsub('l', function() end))",
        "return show(('hello'):gsub('(l)(l)', function(a, b) return b .. a .. '!' end))",
        "return show(string.gsub(123, '2', ''))",
        "return show(string.gsub(123, 'x', ''))",
        "return show(('abc'):gsub('', '-'))",
        "return show(('abc'):gsub('b*', 'X', 2))",
        "return show(('aaa'):gsub('^a', 'b'))",
        "return show(('abc'):gsub('%w', '%0%0', 0))",
        "return show(('ab'):rep(3, ','))",
        "return show(('ab'):rep(1, ','), ('x'):rep(0), ('x'):rep(-1, 'y'), (''):rep(5, ''))",
        "local f = coroutine.wrap(function(...) return ... end) return show(f(1, nil, 3))",
        "local f = coroutine.wrap(function() end) f() return try(f)",
        "return try(coroutine.wrap(function() error('x') end))",
        "return try(coroutine.wrap(function() error(42) end))",
        "local f; f = coroutine.wrap(function() return f() end) return try(f)",
        "return try(coroutine.wrap, 1)",
        // Metatables, which a guard stands in front of once they are in use, with what they inherit.
        "local Base = {} Base.__index = Base function Base.hello() return 'base' end local Derived = setmetatable({}, "
        "Base) Derived.__index = Derived local o = setmetatable({}, Derived) return show(true, o.hello(), "
        "Derived.hello(), getmetatable(o) == Derived, getmetatable(Derived) == Base, rawget(Derived, 'hello'))",
        "local P = {} local C = setmetatable({}, P) setmetatable({}, C) P.__index = {x = 1} P.__call = function(_, a) "
        "return a * 2 end P.__tostring = function() return 'C!' end P.__len = function() return 7 end return "
        "show(true, "
        "C.x, C(21), tostring(C), #C)",
        "local C = setmetatable({1, 2, 3}, {}) setmetatable({}, C) return show(true, #C, C.missing, (pcall(function() "
        "return C() end)), (pcall(function() return C + 1 end)), (pcall(function() return -C end)), (pcall(function() "
        "return C .. 'x' end)), (pcall(function() return C < C end)), (pcall(function() return ~C end)), C == C, "
        "C == {}, tostring(C):match('^table: ') ~= nil)",
        "local C = setmetatable({}, {__name = 'Thing'}) setmetatable({}, C) return show(true, "
        "tostring(C):match('^Thing: "
        "') ~= nil)",
        "local V = {__add = function() return 'added' end, __eq = function() return true end, __lt = function() return "
        "true end, __concat = function() return 'cat' end, __band = function() return 'and' end} local C = "
        "setmetatable({}, {}) setmetatable({}, C) local v = setmetatable({}, V) return show(true, C + v, v + C, C == "
        "v, "
        "v == C, C < v, v < C, C .. v, v .. C, C & v, 1 + v)",
        "local A = setmetatable({}, {__eq = function() return true end}) local B = setmetatable({}, {}) "
        "setmetatable({}, "
        "A) setmetatable({}, B) return show(true, A == B, B == A)",
        "local C = setmetatable({}, {__unm = function() return 'neg' end, __bnot = function() return 'not' end, "
        "__concat = "
        "function(a, b) return type(a) .. type(b) end}) setmetatable({}, C) return show(true, -C, ~C, C .. 1, 1 .. C)",
        "local C = setmetatable({a = 1}, {__pairs = function(t) return function(_, k) if not k then return 'k', 'v' "
        "end "
        "end, t, nil end}) setmetatable({}, C) local out = {} for k, v in pairs(C) do out[#out + 1] = k .. v end local "
        "D "
        "= setmetatable({b = 2}, {}) setmetatable({}, D) for k, v in pairs(D) do out[#out + 1] = k .. v end return "
        "show(true, table.concat(out, ','))",
        "local C = setmetatable({}, {__metatable = 'locked'}) setmetatable({}, C) return show(true, getmetatable(C), "
        "(pcall(setmetatable, C, {})))",
        "local C = {} setmetatable({}, C) setmetatable(C, {__index = {y = 2}}) local a = C.y setmetatable(C, nil) "
        "return "
        "show(true, a, C.y, getmetatable(C))",
        "local C = {} C.__index = C C.v = 5 setmetatable(C, C) local o = setmetatable({}, C) return show(true, o.v, "
        "C.v, "
        "getmetatable(C) == C, getmetatable(o) == C)",
        "local store = {} local C = setmetatable({}, {__newindex = store}) setmetatable({}, C) C.x = 1 local seen = {} "
        "local D = setmetatable({}, {__newindex = function(t, k, v) seen[#seen + 1] = k rawset(t, k, v) end}) "
        "setmetatable({}, D) D.y = 2 return show(true, rawget(C, 'x'), store.x, D.y, seen[1])",
        "local C = {} setmetatable({}, C) C.a = 1 return show(true, rawset(C, 'k', 1) == C, C.k, C.a)",
        "local closed local C = setmetatable({}, {__close = function() closed = true end}) setmetatable({}, C) do "
        "local "
        "x <close> = C end return show(true, closed)",
        "local C C = setmetatable({}, {__index = function(t, k) return t == C and k end}) setmetatable({}, C) return "
        "show(true, C.anything)",
        "local C = setmetatable({}, {__index = function(_, k) return coroutine.yield(k) end}) setmetatable({}, C) "
        "local "
        "co = coroutine.wrap(function() return C.key end) local first = co() return show(true, first, co('got'))",
        "return show(true, getmetatable('').__index == string, getmetatable({}), getmetatable(1))",
        "return try(setmetatable, 1, {})",
        "return try(setmetatable, {}, 1)",
        "return try(getmetatable)",
        "return try(rawset, {}, 1)",
    };
    for (const char* chunk : cases)
        expectSame(chunk);
}

// A gsub that replaces nothing makes no copy of its subject.
TEST_F(ReplacedTest, AGsubThatReplacesNothingGivesItsSubjectUncopied) {
    // The subject is 1048576 bytes long, so a copy would add 1024 to the count, which is in
    // kilobytes, and go past the 64 allowed. The memory has to be measured because r == s is also
    // true of a copy. Collecting before each round keeps what the last one left out of the sum.
    const std::string chunk = R"(
        local s = string.rep('a', 1 << 20)
        local results = {}
        for _, replacement in ipairs({'y', function() end, {}}) do
            collectgarbage()
            local before = collectgarbage('count')
            local r, n = s:gsub(replacement == 'y' and 'x' or 'a', replacement)
            results[#results + 1] = tostring(r == s) .. ' ' .. n .. ' ' .. tostring(collectgarbage('count') - before < 64)
        end
        return table.concat(results, ', ')
    )";
    // The first round finds no 'x' and counts 0. The other two match every 'a', but the function
    // and the empty table give nil, which keeps the text: the matches are still counted, though
    // nothing is replaced.
    EXPECT_EQ(outcome(ours_, chunk, {}), "true 0 true, true 1048576 true, true 1048576 true");
}

// Work on a pattern counts against the call's budget, so that one that backtracks without end is stopped.
TEST(PatternBudget, APatternThatBacktracksIsStopped) {
    // Each case needs few Lua instructions but much work in the matcher. Three lazy items over 100
    // characters with no 'b' can be placed in about 4.6 million ways, counting every start. The
    // 3000 open brackets are scanned to the end from each start, 3000 + 2999 + ... + 1 = 4501500
    // steps, and the back-reference over 4000 characters comes to about 8 million.
    const char* cases[] = {
        "string.find(string.rep('a', 100), '.-.-.-b')",
        "string.match(string.rep('a', 100), '(.-)(.-)(.-)b')",
        "for _ in string.gmatch(string.rep('a', 100), '.-.-.-b') do end",
        "string.gsub(string.rep('a', 100), '.-.-.-b', '')",
        "string.find(string.rep('(', 3000), '%b()')",
        "local s = string.rep('a', 4000) string.find(s, '(' .. s .. ')%1')",
    };
    for (const char* code : cases) {
        SCOPED_TRACE(code);
        // Each case needs a new state, because a state that was stopped still counts as stopped
        // after the call has ended.
        lua::State state;
        luaL_openlibs(state.get());
        declareLibrary(state.get(), types::kStringDeclaration);
        // Set after the libraries are in place, so that the budget is there for the script.
        state.limitInstructions(1'000'000);
        // lua_call passes the error on, and `protect` catches it and turns it into a result that
        // is false and carries the message.
        const auto run = lua::protect(state.get(), [&](lua_State* inner) {
            luaL_loadstring(inner, code);
            lua_call(inner, 0, 0);
        });
        // The test ends here if the script got through, since the next line reads an error that a
        // successful run does not have.
        ASSERT_FALSE(run);
        EXPECT_THAT(run.error(), testing::HasSubstr("the script ran past its 1000000 instructions and was stopped"));
        EXPECT_TRUE(lua::isStopped(state.get()));
    }
    // What does not backtrack does not run out.
    lua::State state;
    // The same budget now has to last for 1000 matches, which leaves 1000 instructions for each,
    // the loop's own included. The assert turns a wrong match into an error, so a true result
    // means that each match gave 'key' and that the budget held.
    luaL_openlibs(state.get());
    declareLibrary(state.get(), types::kStringDeclaration);
    state.limitInstructions(1'000'000);
    EXPECT_TRUE(lua::protect(state.get(), [](lua_State* inner) {
        luaL_loadstring(inner, "for i = 1, 1000 do assert(('key = value'):match('^(%w+)%s*=%s*(%w+)$') == 'key') end");
        lua_call(inner, 0, 0);
    }));
}

} // namespace
} // namespace vosa::script
