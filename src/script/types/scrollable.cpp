/*
 * Builds the table of members through which a package's script reads, sets and calls a
 * `Scrollable`, and hands it to the class and module declarations at the end. Most fields come as
 * a pair of rows, a reader marked `kReads` and `kGet` and a writer marked `kOwn` and `kSet`, both
 * made by templates from one member pointer. The small functions before the table adapt the
 * members whose types or arguments need a step in between. The module's `new` goes through
 * `newScroller`, which makes a package's own variant of the widget.
 */
#include "widgets/containers/scrollable.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace widgets;

// Hands on the optional itself, so that an unset distance stays distinct from a distance of 0.
std::optional<double> unloaddistance(const Scrollable& scroll) {
    return scroll.unloaddistance;
}

// An empty optional clears the distance, while 0 sets a distance of zero.
void setUnloaddistance(Scrollable& scroll, std::optional<double> distance) {
    scroll.unloaddistance = distance;
}

// The member function is a template argument, so one body serves both `movetox` and `movetoy`, and
// each instance is a plain function that `bound` can take. Leaving out `instant` and passing false
// both give `Arrival::eased`; only true gives `Arrival::instant`.
template <void (Scrollable::*move)(double, Arrival)>
void moveTo(Scrollable& scroll, double offset, std::optional<bool> instant) {
    (scroll.*move)(offset, instant.value_or(false) ? Arrival::instant : Arrival::eased);
}

bool intersectsScreen(const Scrollable& scroll, const scene::Node& node) {
    return scroll.intersectsScreen(node);
}

// A name that can be both read and set has two rows, told apart by `kGet` and `kSet`, so a new
// writable field needs both. Setting `loadMoreContent` asks for `Access::hooks` where the other
// setters ask for `kOwn`.
constexpr Member kScrollable[] = {
    {"maxspeed", bound<valueOf<Scrollable, &Scrollable::maxspeed>>, kReads, kFree, kGet},
    {"maxspeed", bound<assignMember<Scrollable, &Scrollable::maxspeed>>, kOwn, kFree, kSet},
    {"inertia", bound<valueOf<Scrollable, &Scrollable::inertia>>, kReads, kFree, kGet},
    {"inertia", bound<assignMember<Scrollable, &Scrollable::inertia>>, kOwn, kFree, kSet},
    {"zeroposition", bound<valueOf<Scrollable, &Scrollable::zeroposition>>, kReads, kFree, kGet},
    {"zeroposition", bound<assignMember<Scrollable, &Scrollable::zeroposition>>, kOwn, kFree, kSet},
    {"itempad", bound<valueOf<Scrollable, &Scrollable::itempad>>, kReads, kFree, kGet},
    {"itempad", bound<assignMember<Scrollable, &Scrollable::itempad>>, kOwn, kFree, kSet},
    {"loaddistance", bound<valueOf<Scrollable, &Scrollable::loaddistance>>, kReads, kFree, kGet},
    {"loaddistance", bound<assignMember<Scrollable, &Scrollable::loaddistance>>, kOwn, kFree, kSet},
    {"visibledistance", bound<valueOf<Scrollable, &Scrollable::visibledistance>>, kReads, kFree, kGet},
    {"visibledistance", bound<assignMember<Scrollable, &Scrollable::visibledistance>>, kOwn, kFree, kSet},
    {"bounce", bound<valueOf<Scrollable, &Scrollable::bounce>>, kReads, kFree, kGet},
    {"bounce", bound<assignMember<Scrollable, &Scrollable::bounce>>, kOwn, kFree, kSet},
    {"enforcelimits", bound<valueOf<Scrollable, &Scrollable::enforcelimits>>, kReads, kFree, kGet},
    {"enforcelimits", bound<assignMember<Scrollable, &Scrollable::enforcelimits>>, kOwn, kFree, kSet},
    {"pointerStealer", bound<valueOf<Scrollable, &Scrollable::pointerStealer>>, kReads, kFree, kGet},
    {"pointerStealer", bound<assignMember<Scrollable, &Scrollable::pointerStealer>>, kOwn, kFree, kSet},
    {"haxfix", bound<valueOf<Scrollable, &Scrollable::haxfix>>, kReads, kFree, kGet},
    {"haxfix", bound<assignMember<Scrollable, &Scrollable::haxfix>>, kOwn, kFree, kSet},
    {"centerslots", bound<valueOf<Scrollable, &Scrollable::centerslots>>, kReads, kFree, kGet},
    {"centerslots", bound<assignMember<Scrollable, &Scrollable::centerslots>>, kOwn, kFree, kSet},
    {"autoload", bound<valueOf<Scrollable, &Scrollable::autoload>>, kReads, kFree, kGet},
    {"autoload", bound<assignMember<Scrollable, &Scrollable::autoload>>, kOwn, kFree, kSet},
    {"unloaddistance", bound<unloaddistance>, kReads, kFree, kGet},
    {"unloaddistance", bound<setUnloaddistance>, kOwn, kFree, kSet},
    {"movetox", bound<moveTo<&Scrollable::movetox>>, kOwn, kFree, kMethod},
    {"movetoy", bound<moveTo<&Scrollable::movetoy>>, kOwn, kFree, kMethod},
    {"selected", bound<&Scrollable::selected>, kReads, kFree, kMethod},
    {"centeronslots", bound<&Scrollable::centeronslots>, kOwn, kFree, kMethod},
    {"prepare", bound<&Scrollable::prepare>, kOwn, kFree, kMethod},
    {"intersectsScreen", bound<intersectsScreen>, kReads, kFree, kMethod},
    {"loadMoreContent", hookOf, kReads, kFree, kGet},
    {"loadMoreContent", setHookOf<Scrollable, &Scrollable::loadMoreContent>, Access::hooks, kFree, kSet},
    {"swipefunc", easingOf<Scrollable, &Scrollable::swipefunc>, kReads, kFree, kGet},
    {"swipefunc", setEasingOf<Scrollable, &Scrollable::swipefunc>, kOwn, kFree, kSet},
};

// A scroller of the package's is one of the app's widgets, whose pictures are the app's.
constexpr Member kScrollableModule[] = {{"new", newScroller<Scrollable>, Access::usesAppAssets, kFree}};

} // namespace

void declareScrollableClass(lua_State* state) {
    declareNodeClass<Scrollable, Scroller>(state, "scrollable", kScrollable);
}

const Declaration kScrollableModuleDeclaration{"scrollable", Declaration::Of::module, kScrollableModule};

} // namespace vosa::script::types
