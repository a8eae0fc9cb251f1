#include "script/pattern.h"

#include "base/rates.h"
#include "lua/state.h"
#include "script/declaration.h"

#include <lua.hpp>

#include <cctype>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

namespace vosa::script {
namespace {

constexpr char kEscape = '%';

// A pattern that holds any of these is no plain text.
constexpr std::string_view kSpecials = "^$*+?.([%-";

using rates::kMostCaptures;

using rates::kMatchStepsPerReport;
using rates::kMostMatchDepth;

constexpr std::size_t kNowhere = std::numeric_limits<std::size_t>::max();

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Whether the character is in the class that the letter after an escape names; any other character stands for itself.
// A class's letter is ASCII, so setting its case bit lowers it, and an upper case letter names the class's complement.
bool inClass(unsigned char c, unsigned char letter) {
    constexpr unsigned char kLowerCase = 0x20;
    bool in = false;
    switch (letter | kLowerCase) {
    case 'a': in = std::isalpha(c); break;
    case 'c': in = std::iscntrl(c); break;
    case 'd': in = std::isdigit(c); break;
    case 'g': in = std::isgraph(c); break;
    case 'l': in = std::islower(c); break;
    case 'p': in = std::ispunct(c); break;
    case 's': in = std::isspace(c); break;
    case 'u': in = std::isupper(c); break;
    case 'w': in = std::isalnum(c); break;
    case 'x': in = std::isxdigit(c); break;
    case 'z': in = c == '\0'; break; // an older spelling of "\0"
    default: return letter == c;
    }
    return (letter & kLowerCase) == 0 ? !in : in;
}

// Matches one pattern against one subject, from any start, and keeps the captures of the last match.
class Matcher {
public:
    Matcher(lua_State* state, std::string_view subject, std::string_view pattern)
        : state_(state), subject_(subject), pattern_(pattern), first_(firstCharacter(pattern)) {}

    // The first place from `start` on at which a match can begin. A pattern whose first item is a plain character
    // that it cannot leave out begins only at that character, so the places before the next one are passed over,
    // each counted as a step as though it had been tried.
    std::size_t nextStart(std::size_t start) {
        if (!first_ || start >= subject_.size())
            return start;
        const void* found = std::memchr(subject_.data() + start, *first_, subject_.size() - start);
        const std::size_t next =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - subject_.data()) : subject_.size();
        step(static_cast<std::int64_t>(next - start));
        return next;
    }

    // Where a match that starts there ends, or `kNowhere` where there is none.
    std::size_t matchAt(std::size_t start) {
        level_ = 0;
        depth_ = 0;
        return match(start, 0);
    }

    // What a match without captures gives: its whole text, as `match` does, or nothing, as `find` does after the
    // match's ends.
    enum class Uncaptured { whole, nothing };

    // The captures of the last match as values.
    int pushCaptures(std::size_t begin, std::size_t end, Uncaptured uncaptured = Uncaptured::whole) {
        const int count = level_ == 0 && uncaptured == Uncaptured::whole ? 1 : level_;
        luaL_checkstack(state_, count, "too many captures");
        for (int index = 0; index < count; ++index)
            pushCapture(index, begin, end);
        return count;
    }

    // One capture of the last match; the first stands for the whole match when there is none.
    void pushCapture(int index, std::size_t begin, std::size_t end) {
        if (index >= level_) {
            if (index != 0)
                luaL_error(state_, "invalid capture index %%%d", index + 1);
            lua_pushlstring(state_, subject_.data() + begin, end - begin);
            return;
        }
        const Capture& capture = captures_[index];
        if (capture.length == kOpen)
            luaL_error(state_, "unfinished capture");
        if (capture.length == kPosition)
            lua_pushinteger(state_, static_cast<lua_Integer>(capture.start + 1));
        else
            lua_pushlstring(state_, subject_.data() + capture.start, static_cast<std::size_t>(capture.length));
    }

    // Work done besides matching, such as copying text.
    void step(std::int64_t steps = 1) {
        steps_ += steps;
        if (steps_ >= kMatchStepsPerReport)
            report();
    }

    // Reports what is left of the work to the budget. Called when a string function ends.
    void report() { lua::spend(state_, std::exchange(steps_, 0)); }

private:
    // A capture's length while it is open, and for a position.
    static constexpr std::ptrdiff_t kOpen = -1;
    static constexpr std::ptrdiff_t kPosition = -2;

    // Only those below `level_` are read, so the rest are left unset.
    struct Capture {
        std::size_t start;
        std::ptrdiff_t length;
    };

    static std::optional<char> firstCharacter(std::string_view pattern) {
        constexpr std::string_view kOptional = "*-?";
        if (pattern.empty() || kSpecials.find(pattern[0]) != std::string_view::npos || pattern[0] == ')')
            return std::nullopt;
        if (pattern.size() > 1 && kOptional.find(pattern[1]) != std::string_view::npos)
            return std::nullopt;
        return pattern[0];
    }

    std::size_t size() const { return pattern_.size(); }
    char at(std::size_t p) const { return p < pattern_.size() ? pattern_[p] : '\0'; }

    std::size_t match(std::size_t s, std::size_t p) {
        if (++depth_ > kMostMatchDepth)
            luaL_error(state_, "pattern too complex");
        const auto end = matchHere(s, p);
        --depth_;
        return end;
    }

    // Goes on along the pattern for as long as no choice is left to try, and recurses where one is.
    std::size_t matchHere(std::size_t s, std::size_t p) {
        for (;;) {
            step();
            if (p == size())
                return s;
            const char c = pattern_[p];
            if (c == '(')
                return at(p + 1) == ')' ? openCapture(s, p + 2, kPosition) : openCapture(s, p + 1, kOpen);
            if (c == ')')
                return closeCapture(s, p + 1);
            if (c == '$' && p + 1 == size())
                return s == subject_.size() ? s : kNowhere;
            if (c == kEscape && at(p + 1) == 'b') {
                s = balanced(s, p + 2);
                if (s == kNowhere)
                    return kNowhere;
                p += 4;
                continue;
            }
            if (c == kEscape && at(p + 1) == 'f') {
                p += 2;
                if (at(p) != '[')
                    luaL_error(state_, "missing '[' after '%%f' in pattern");
                const std::size_t next = itemEnd(p);
                const auto before = static_cast<unsigned char>(s == 0 ? '\0' : subject_[s - 1]);
                const auto here = static_cast<unsigned char>(s < subject_.size() ? subject_[s] : '\0');
                if (inSet(before, p, next - 1) || !inSet(here, p, next - 1))
                    return kNowhere;
                p = next;
                continue;
            }
            if (c == kEscape && isDigit(at(p + 1))) {
                s = sameAsCapture(s, at(p + 1));
                if (s == kNowhere)
                    return kNowhere;
                p += 2;
                continue;
            }
            // One character of a class, and how often it may come.
            const std::size_t next = itemEnd(p);
            const char repeat = at(next);
            if (!matchesItem(s, p, next)) {
                if (repeat != '*' && repeat != '?' && repeat != '-')
                    return kNowhere;
                p = next + 1;
                continue;
            }
            switch (repeat) {
            case '?':
                if (const std::size_t end = match(s + 1, next + 1); end != kNowhere)
                    return end;
                p = next + 1;
                continue;
            case '+': return longest(s + 1, p, next);
            case '*': return longest(s, p, next);
            case '-': return shortest(s, p, next);
            default:
                ++s;
                p = next;
                continue;
            }
        }
    }

    // As many of the item as there are, then one fewer each time the rest fails.
    std::size_t longest(std::size_t s, std::size_t p, std::size_t next) {
        std::size_t count = 0;
        while (matchesItem(s + count, p, next)) {
            ++count;
            step();
        }
        for (;; --count) {
            if (const std::size_t end = match(s + count, next + 1); end != kNowhere)
                return end;
            if (count == 0)
                return kNowhere;
        }
    }

    // None of the item, then one more each time the rest fails.
    std::size_t shortest(std::size_t s, std::size_t p, std::size_t next) {
        for (;; ++s) {
            if (const std::size_t end = match(s, next + 1); end != kNowhere)
                return end;
            if (!matchesItem(s, p, next))
                return kNowhere;
        }
    }

    std::size_t openCapture(std::size_t s, std::size_t p, std::ptrdiff_t kind) {
        if (level_ >= kMostCaptures)
            luaL_error(state_, "too many captures");
        captures_[level_++] = {s, kind};
        const std::size_t end = match(s, p);
        if (end == kNowhere)
            --level_;
        return end;
    }

    std::size_t closeCapture(std::size_t s, std::size_t p) {
        int open = level_ - 1;
        while (open >= 0 && captures_[open].length != kOpen)
            --open;
        if (open < 0)
            luaL_error(state_, "invalid pattern capture");
        captures_[open].length = static_cast<std::ptrdiff_t>(s - captures_[open].start);
        const std::size_t end = match(s, p);
        if (end == kNowhere)
            captures_[open].length = kOpen;
        return end;
    }

    // `%bxy`: from an x to the y that balances it.
    std::size_t balanced(std::size_t s, std::size_t p) {
        if (p + 1 >= size())
            luaL_error(state_, "malformed pattern (missing arguments to '%%b')");
        const char open = pattern_[p];
        const char close = pattern_[p + 1];
        if (s >= subject_.size() || subject_[s] != open)
            return kNowhere;
        int depth = 1;
        for (std::size_t i = s + 1; i < subject_.size(); ++i) {
            step();
            if (subject_[i] == close) {
                if (--depth == 0)
                    return i + 1;
            } else if (subject_[i] == open) {
                ++depth;
            }
        }
        return kNowhere;
    }

    // `%1` to `%9`: the text of a capture that has closed, once more.
    std::size_t sameAsCapture(std::size_t s, char digit) {
        const int index = digit - '1';
        if (index < 0 || index >= level_ || captures_[index].length == kOpen)
            luaL_error(state_, "invalid capture index %%%d", index + 1);
        const Capture& capture = captures_[index];
        if (capture.length == kPosition)
            return kNowhere;
        const auto length = static_cast<std::size_t>(capture.length);
        step(static_cast<std::int64_t>(length));
        if (subject_.size() - s < length || subject_.compare(s, length, subject_.substr(capture.start, length)) != 0)
            return kNowhere;
        return s + length;
    }

    // Just past the single-character item that starts there: a character, an escape or a set. Going along a set counts
    // as a step for each of its characters, as matching against it does.
    std::size_t itemEnd(std::size_t p) {
        const std::size_t start = p;
        const char c = pattern_[p++];
        if (c == kEscape) {
            if (p >= size())
                luaL_error(state_, "malformed pattern (ends with '%%')");
            return p + 1;
        }
        if (c != '[')
            return p;
        if (at(p) == '^')
            ++p;
        // The set's first character stands for itself, even when it is a ']'.
        do {
            if (p >= size())
                luaL_error(state_, "malformed pattern (missing ']')");
            if (pattern_[p++] == kEscape && p < size())
                ++p;
        } while (at(p) != ']');
        step(static_cast<std::int64_t>(p - start));
        return p + 1;
    }

    bool matchesItem(std::size_t s, std::size_t p, std::size_t next) {
        if (s >= subject_.size())
            return false;
        const auto c = static_cast<unsigned char>(subject_[s]);
        switch (pattern_[p]) {
        case '.': return true;
        case kEscape: return inClass(c, static_cast<unsigned char>(pattern_[p + 1]));
        case '[': return inSet(c, p, next - 1);
        default: return static_cast<unsigned char>(pattern_[p]) == c;
        }
    }

    // Whether the character is in the set between the brackets at `open` and `close`.
    bool inSet(unsigned char c, std::size_t open, std::size_t close) {
        step(static_cast<std::int64_t>(close - open));
        std::size_t p = open + 1;
        const bool complement = pattern_[p] == '^';
        if (complement)
            ++p;
        for (; p < close; ++p) {
            const auto here = static_cast<unsigned char>(pattern_[p]);
            if (here == kEscape) {
                ++p;
                if (inClass(c, static_cast<unsigned char>(pattern_[p])))
                    return !complement;
            } else if (pattern_[p + 1] == '-' && p + 2 < close) {
                if (here <= c && c <= static_cast<unsigned char>(pattern_[p + 2]))
                    return !complement;
                p += 2;
            } else if (here == c) {
                return !complement;
            }
        }
        return complement;
    }

    lua_State* state_;
    std::string_view subject_;
    std::string_view pattern_;
    Capture captures_[kMostCaptures];
    std::optional<char> first_;
    int level_ = 0;
    int depth_ = 0;
    std::int64_t steps_ = 0;
};

std::string_view checkText(lua_State* state, int index) {
    std::size_t length = 0;
    const char* text = luaL_checklstring(state, index, &length);
    return {text, length};
}

// Where a search starts, counted from 0: a position from 1, a negative one from the end, and before the start the
// start.
std::size_t startOf(lua_State* state, int index, std::size_t length) {
    const lua_Integer position = luaL_optinteger(state, index, 1);
    if (position > 0)
        return static_cast<std::size_t>(position) - 1;
    if (position == 0 || position < -static_cast<lua_Integer>(length))
        return 0;
    return length - static_cast<std::size_t>(-position);
}

bool isAnchored(std::string_view pattern) {
    return !pattern.empty() && pattern.front() == '^';
}

// `find` gives where a match lies, then its captures; `match` only the captures.
enum class Search { find, match };

int search(lua_State* state, Search kind) {
    const bool find = kind == Search::find;
    const std::string_view subject = checkText(state, 1);
    std::string_view pattern = checkText(state, 2);
    const std::size_t start = startOf(state, 3, subject.size());
    if (start > subject.size()) {
        lua_pushnil(state);
        return 1;
    }
    if (find && (lua_toboolean(state, 4) || pattern.find_first_of(kSpecials) == std::string_view::npos)) {
        // Linear in the subject's length, whatever the text.
        const void* found = memmem(subject.data() + start, subject.size() - start, pattern.data(), pattern.size());
        if (!found) {
            lua_pushnil(state);
            return 1;
        }
        const auto at = static_cast<lua_Integer>(static_cast<const char*>(found) - subject.data());
        lua_pushinteger(state, at + 1);
        lua_pushinteger(state, at + static_cast<lua_Integer>(pattern.size()));
        return 2;
    }
    const bool anchored = isAnchored(pattern);
    if (anchored)
        pattern.remove_prefix(1);
    Matcher matcher(state, subject, pattern);
    for (std::size_t at = start;; ++at) {
        if (!anchored)
            at = matcher.nextStart(at);
        if (const std::size_t end = matcher.matchAt(at); end != kNowhere) {
            matcher.report();
            if (!find)
                return matcher.pushCaptures(at, end);
            lua_pushinteger(state, static_cast<lua_Integer>(at + 1));
            lua_pushinteger(state, static_cast<lua_Integer>(end));
            return 2 + matcher.pushCaptures(at, end, Matcher::Uncaptured::nothing);
        }
        if (anchored || at >= subject.size())
            break;
    }
    matcher.report();
    lua_pushnil(state);
    return 1;
}

// What an iteration goes over, whose texts its closure holds as upvalues, so that they stay where they are; where the
// next search starts; and where the last match ended, so that an empty match there is not taken again.
struct Iteration {
    std::string_view subject;
    std::string_view pattern;
    std::size_t next;
    std::size_t lastEnd;
};

int matchNext(lua_State* state) {
    auto& iteration = *static_cast<Iteration*>(lua_touserdata(state, ownUpvalue(3)));
    const std::string_view subject = iteration.subject;
    Matcher matcher(state, subject, iteration.pattern);
    for (std::size_t at = iteration.next; at <= subject.size(); ++at) {
        at = matcher.nextStart(at);
        const std::size_t end = matcher.matchAt(at);
        if (end != kNowhere && end != iteration.lastEnd) {
            iteration.next = iteration.lastEnd = end;
            matcher.report();
            return matcher.pushCaptures(at, end);
        }
    }
    iteration.next = subject.size() + 1;
    matcher.report();
    return 0;
}

constexpr int kReplacement = 3;

// The replacement text with its escapes: `%0` is the whole match, `%1` to `%9` its captures, and `%%` a percent sign.
void addText(lua_State* state, Matcher& matcher, luaL_Buffer& buffer, std::string_view whole, std::size_t begin) {
    std::size_t length = 0;
    const char* text = lua_tolstring(state, kReplacement, &length);
    matcher.step(static_cast<std::int64_t>(length));
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] != kEscape) {
            luaL_addchar(&buffer, text[i]);
            continue;
        }
        const char escaped = ++i < length ? text[i] : '\0';
        if (escaped == kEscape) {
            luaL_addchar(&buffer, kEscape);
        } else if (escaped == '0') {
            luaL_addlstring(&buffer, whole.data(), whole.size());
        } else if (isDigit(escaped)) {
            matcher.pushCapture(escaped - '1', begin, begin + whole.size());
            luaL_addvalue(&buffer);
        } else {
            luaL_error(state, "invalid use of '%c' in replacement string", kEscape);
        }
    }
}

// Where a replacement that a function or a table gives waits while the text before it goes into the buffer, which
// must be on top of the stack for that.
constexpr int kWaiting = 5;

// Adds the text that the match becomes, after the subject's text that is still pending, unless a function or a table
// gives false or nil for it: then the match stays as it is, and the pending text grows. Gives whether it replaced.
bool addReplacement(lua_State* state, Matcher& matcher, luaL_Buffer& buffer, std::string_view subject,
                    std::size_t pending, std::size_t begin, std::size_t end) {
    const std::string_view whole = subject.substr(begin, end - begin);
    switch (lua_type(state, kReplacement)) {
    case LUA_TFUNCTION: {
        lua_pushvalue(state, kReplacement);
        const int count = matcher.pushCaptures(begin, end);
        lua_call(state, count, 1);
        break;
    }
    case LUA_TTABLE:
        matcher.pushCapture(0, begin, end);
        lua_gettable(state, kReplacement);
        break;
    default:
        luaL_addlstring(&buffer, subject.data() + pending, begin - pending);
        addText(state, matcher, buffer, whole, begin);
        return true;
    }
    if (!lua_toboolean(state, -1)) {
        lua_pop(state, 1);
        return false;
    }
    if (!lua_isstring(state, -1))
        luaL_error(state, "invalid replacement value (a %s)", luaL_typename(state, -1));
    lua_replace(state, kWaiting);
    luaL_addlstring(&buffer, subject.data() + pending, begin - pending);
    std::size_t length = 0;
    const char* text = lua_tolstring(state, kWaiting, &length);
    luaL_addlstring(&buffer, text, length);
    return true;
}

} // namespace

namespace pattern {

int find(lua_State* state) {
    return search(state, Search::find);
}

int match(lua_State* state) {
    return search(state, Search::match);
}

const Member kMatchNext = {"gmatch's iterator", matchNext, Access::reads, Cost::sized(), Kind::handedOut};

// A caret at its start is a character like another: an anchor would end the iteration at once.
int gmatch(lua_State* state) {
    const std::string_view subject = checkText(state, 1);
    const std::string_view pattern = checkText(state, 2);
    const std::size_t start = std::min(startOf(state, 3, subject.size()), subject.size() + 1);
    lua_settop(state, 2);
    *static_cast<Iteration*>(lua_newuserdatauv(state, sizeof(Iteration), 0)) = {subject, pattern, start, kNowhere};
    pushDeclared(state, kMatchNext, 3);
    return 1;
}

// The subject's text goes into the buffer only when a replacement follows it, so a subject in which nothing is
// replaced is given back itself, uncopied.
int gsub(lua_State* state) {
    const std::string_view subject = checkText(state, 1);
    std::string_view pattern = checkText(state, 2);
    const int kind = lua_type(state, kReplacement);
    const lua_Integer most = luaL_optinteger(state, 4, static_cast<lua_Integer>(subject.size()) + 1);
    luaL_argexpected(state, kind == LUA_TNUMBER || kind == LUA_TSTRING || kind == LUA_TFUNCTION || kind == LUA_TTABLE,
                     kReplacement, "string/function/table");
    lua_settop(state, kWaiting);
    const bool anchored = isAnchored(pattern);
    if (anchored)
        pattern.remove_prefix(1);
    Matcher matcher(state, subject, pattern);
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    std::size_t at = 0;
    std::size_t pending = 0; // the start of the subject's text that is not in the buffer yet
    std::size_t lastEnd = kNowhere;
    bool changed = false;
    lua_Integer count = 0;
    while (count < most) {
        if (!anchored)
            at = matcher.nextStart(at);
        const std::size_t end = matcher.matchAt(at);
        if (end != kNowhere && end != lastEnd) {
            ++count;
            if (addReplacement(state, matcher, buffer, subject, pending, at, end)) {
                changed = true;
                pending = end;
            }
            at = lastEnd = end;
        } else if (at < subject.size()) {
            ++at;
        } else {
            break;
        }
        if (anchored)
            break;
    }
    if (changed) {
        luaL_addlstring(&buffer, subject.data() + pending, subject.size() - pending);
        luaL_pushresult(&buffer);
    } else {
        lua_pushvalue(state, 1);
    }
    lua_pushinteger(state, count);
    matcher.report();
    return 2;
}

// Copies what it has made so far onto its end, so that a repeat takes a few copies, however many times it repeats.
int repeat(lua_State* state) {
    std::size_t length = 0;
    std::size_t separatorLength = 0;
    const char* text = luaL_checklstring(state, 1, &length);
    const lua_Integer count = luaL_checkinteger(state, 2);
    const char* separator = luaL_optlstring(state, 3, "", &separatorLength);
    const std::size_t unit = length + separatorLength;
    if (count <= 0) {
        lua_pushliteral(state, "");
        return 1;
    }
    // The library's own bound on what it makes.
    constexpr std::size_t kLargest = std::numeric_limits<int>::max();
    if (unit < length || unit > kLargest / static_cast<std::size_t>(count))
        return luaL_error(state, "resulting string too large");
    const std::size_t total = unit * static_cast<std::size_t>(count) - separatorLength;
    luaL_Buffer buffer;
    char* out = luaL_buffinitsize(state, &buffer, total);
    std::memcpy(out, text, length);
    if (total > length)
        std::memcpy(out + length, separator, separatorLength);
    for (std::size_t made = std::min(unit, total); made < total;) {
        const std::size_t copied = std::min(made, total - made);
        std::memcpy(out + made, out, copied);
        made += copied;
    }
    luaL_pushresultsize(&buffer, total);
    return 1;
}

} // namespace pattern

} // namespace vosa::script
