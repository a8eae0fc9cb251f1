#pragma once

#include "lua/class.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// Each module and class that a package reaches is declared once, as a table of rows: for each member, its name, its
// function, what it may touch and what it costs. One reader registers the rows, and applies each row's access and cost
// before its function runs, so that no function repeats either.
namespace vosa::scene {
class Node;
}

namespace vosa::script {

// What a member may touch.
enum class Access : std::uint8_t {
    // It reads, or changes only what it makes itself.
    reads,
    // It changes the object that it is called on, and any argument that its row names in `owned`, each of which must
    // be one that the package made: a node of the package's or a record of one. Anything else is refused with the one
    // message of that rule, which the row's `refused` names.
    changesOwn,
    // It gives one of the app's nodes input as a finger, a key or the app's own code would: while it runs on a node
    // that the package did not make, what the node's handlers make is the app's, which stays when the package goes.
    runsAsApp,
    // It builds one of the app's own widgets, whose pictures come from the app's assets even while a package is built.
    usesAppAssets,
    // It sets a callback of a node, replaces an operation on one node, or sets a field of the package's own on it:
    // on any node, since on one of the app's the app's own comes back as the package goes.
    hooks,
    // It hangs nodes below others, or takes them off: the arguments that its row names in `owned` are checked as
    // `changesOwn` checks its object, and each node that the function finds to place or take off goes through
    // `checkPlacement`, the one way in which a function applies the rule, since only the function knows where those
    // nodes come from.
    places,
};

// The rule of ownership is applied by the reader for `changesOwn` and `places` alone. Two other rules of the same kind
// stand elsewhere, since they decide what happens and not whether it may: a record of a node that the package did not
// make is frozen as a getter reads it (`recordOf`, binding.h), and a callback set on one of the app's nodes keeps the
// app's own, which comes back as the package goes (`setKeeping`, binding.h); both are `reads` and `hooks` rows.

// What a member costs, in the budget's instructions, besides the instructions of the script that calls it. It is spent
// from the budget (`lua::spend`); what a member holds in memory is charged to the state (`lua::charge`) by the work.
class Cost {
public:
    using Sizer = std::int64_t (*)(lua_State* state);

    // A cost that does not depend on the arguments: the work is small and bounded.
    static constexpr Cost fixed(std::int64_t instructions) { return Cost(instructions, nullptr); }
    // A cost that the sizer computes from the arguments, spent before the work starts, so that work that would pass
    // the budget never starts.
    static constexpr Cost fromArguments(Sizer sizer) { return Cost(0, sizer); }
    // Work whose size only the work finds out, which spends from the budget as it goes (`lua::spend`,
    // `spendOnLayout`) and charges what it holds to the state's memory.
    static constexpr Cost sized() { return Cost(kSized, nullptr); }

    constexpr std::int64_t instructions() const { return instructions_; }
    constexpr Sizer sizer() const { return sizer_; }
    constexpr bool isSized() const { return instructions_ == kSized; }

    // "fixed 0", "from its arguments" or "sized", as a test lists it.
    std::string describe() const;

private:
    static constexpr std::int64_t kSized = -1;
    constexpr Cost(std::int64_t instructions, Sizer sizer) : instructions_(instructions), sizer_(sizer) {}

    std::int64_t instructions_;
    Sizer sizer_;
};

// What a package asked to do with a node that it did not make, which the one message of the rule names.
enum class Change : std::uint8_t { change, place, takeOff, remove, unload };

// The two costs that most rows have: small bounded work, and work that spends as it goes.
inline constexpr Cost kFree = Cost::fixed(0);
inline constexpr Cost kSized = Cost::sized();

// The roles a member may play: a module's function, or a class's method, the getter or the setter of a field, or a
// metamethod of its handles; or a function that a member hands out as it runs, such as an iterator or a function bound
// to one object. Such a function is pushed with `pushDeclared` and the values it keeps, the first of which, where it
// keeps one, is the object that its access is checked on.
enum class Kind : std::uint8_t { function, method, getter, setter, metamethod, handedOut };

// The short names that the tables of rows use, so that a row reads as one line.
inline constexpr Access kReads = Access::reads;
inline constexpr Access kOwn = Access::changesOwn;
inline constexpr Access kAsApp = Access::runsAsApp;
inline constexpr Access kHooks = Access::hooks;
inline constexpr Kind kGet = Kind::getter;
inline constexpr Kind kSet = Kind::setter;
inline constexpr Kind kMethod = Kind::method;
inline constexpr Kind kMeta = Kind::metamethod;

// The bits of `Member::owned` for the arguments at these positions.
constexpr std::uint8_t ownArguments(std::initializer_list<int> positions) {
    std::uint8_t bits = 0;
    for (const int position : positions)
        bits |= static_cast<std::uint8_t>(1U << (position - 1));
    return bits;
}

struct Member {
    const char* name;
    lua_CFunction function;
    Access access;
    Cost cost;
    Kind kind = Kind::function;
    // What the one message of the rule of ownership names, where the reader refuses the call.
    Change refused = Change::change;
    // The arguments, counted from 1, that must be the package's own besides the object that a `changesOwn` member
    // changes, as bits (`ownArguments`); for a function handed out, 1 stands for the object that it keeps.
    std::uint8_t owned = 0;
    // The row of the function that this member hands out, for one that gives a function back; else null.
    const Member* handsOut = nullptr;
    // Whether the function runs with no reader in front of it (`plainMember`).
    bool plain = false;
};

// The row of a function written against the language's own interface alone, such as `pcall` or `table.insert`: it
// reads only, spends as it goes or not at all, keeps no values and raises nothing but the language's errors. The reader
// has nothing to apply to it, so it is registered as it is, a light function that the state maps back to its row, and
// a script that calls it many times a frame pays for no second call. A cost that the reader would spend does not
// compile here.
constexpr Member plainMember(const char* name, lua_CFunction function, Cost cost) {
    if (cost.sizer() || cost.instructions() > 0)
        throw std::logic_error("a plain member leaves nothing for the reader to spend");
    Member member{name, function, Access::reads, cost};
    member.plain = true;
    return member;
}

// A module, which `require` finds and whose table holds its functions; a class, whose handles have the members; or
// one of Lua's own libraries (the global table by the name "_G"), whose functions the rows replace or add to, and
// whose metatable takes the rows' metamethods.
struct Declaration {
    enum class Of : std::uint8_t { module, type, library };

    const char* name;
    Of of;
    std::span<const Member> members;
    // Runs as a module is opened, once its rows are in its table: it adds what the table holds besides its functions,
    // such as its constants. Null where there is nothing more.
    void (*onOpen)(lua_State* state, int table) = nullptr;
};

// Turns a typed function, member function or captureless callable into a script function at compile time: its
// parameters and its result cross the stack by the rules of lua::Stack.
template <auto function>
int bound(lua_State* state) {
    return lua::call(state, function);
}

// Makes a module that `require` finds in the preload table, of its rows.
void declareModule(lua_State* state, const Declaration& module);

// Puts the rows into the library's table. The closure of each but a plain row's holds, as its second upvalue, what the
// library had under the row's name, or nil: the library's own function, which the row's may call on after its checks.
void declareLibrary(lua_State* state, const Declaration& library);

// Adds the rows of a class to the type, which `lua::Class` has made in the state with its base, its casts and
// whether it is extensible. Each row replaces a member of the same name and kind that the type took over.
void declareMembers(lua_State* state, const lua::Type& type, const Declaration& declaration);

// The row of the declared function that runs, for a function that serves several rows, such as a field's getter that
// reads the field by the row's name. Only a declared function that is not plain may ask.
const Member& runningMember(lua_State* state);

// Pushes the function of a row as the reader registers it, for a value that must be one function wherever it is
// found, such as an easing function that is both a module's and a key of a table, or for a function that a member
// hands out. The `upvalues` values on top of the stack become the closure's own, which its function finds at
// `ownUpvalue(1)` on.
void pushDeclared(lua_State* state, const Member& member, int upvalues = 0);

// The index of a declared closure's own upvalue, counted from 1: the first of all is its row.
constexpr int ownUpvalue(int upvalue) {
    return lua_upvalueindex(upvalue + 1);
}

// Whether the value at the stack index is a function that was registered from a row, and that row.
bool isDeclared(lua_State* state, int index);
const Member* rowOfFunction(lua_State* state, int index);

// A declared member as a test lists it.
struct DeclaredMember {
    std::string owner; // the module's or class's name
    Declaration::Of of;
    std::string name;
    Kind kind;
    Access access;
    Cost cost;
    lua_CFunction function;
    const Member* row;
};

// Every row that the state's modules and classes were declared with, in the order they were declared.
std::vector<DeclaredMember> declaredMembers(lua_State* state);

const char* nameOf(Access access);
const char* nameOf(Kind kind);

// The rule that a package changes only the nodes that it made, written once: a node is the package's if the package
// whose call runs made it, and outside a package's call every node counts as its own.
bool isOwn(const scene::Node& node);

// "a package may change only the nodes that it made", or the same of placing, taking off, removing or unloading.
const char* refusal(Change asked);

// What a member of `places` access checks of each node that it finds: one placed below the holder (`Change::place`)
// must be the package's, must not hold the holder, and must leave the tree within its depth, so that the passes over
// the tree end (both are found through the links of holding, `Node::holder` and the children, not the parent links,
// which a node with a camera of its own, and a layer's content, do not have); one taken off it (`Change::takeOff`) must
// be the package's. The walk costs an instruction for each node that it looks at.
void checkPlacement(lua_State* state, const scene::Node& holder, const scene::Node& node, Change asked = Change::place);

// The complaint that refuses a change of the object at the stack index (a node, or a record of one, frozen as it was
// read), or null.
const char* refusedChange(lua_State* state, int index);

} // namespace vosa::script
