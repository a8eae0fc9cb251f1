/*
 * Lets a script read and change a circle button's tint one channel at a time. A Tint holds no
 * colour itself, only a shared pointer to its button, so it keeps the button alive and a write
 * through one tint shows at once in every other tint of that button.
 */
#include "script/types/shared.h"
#include "script/types/types.h"
#include "widgets/controls/circle_button.h"

namespace vosa::script::types {
namespace {

using namespace widgets;

// The channel is a pointer to member given as a template argument, so one body serves red, green
// and blue.
template <double Color::*channel>
double tintChannel(const Tint& shown) {
    return shown.button->color.*channel;
}

template <double Color::*channel>
void setTintChannel(Tint& shown, double value) {
    shown.button->color.*channel = value;
}

// Alpha is a field of the button beside its colour, not a part of Color, so the channel templates
// cannot reach it.
double tintAlpha(const Tint& shown) {
    return shown.button->colorAlpha;
}

void setTintAlpha(Tint& shown, double value) {
    shown.button->colorAlpha = value;
}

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

} // namespace

void declareCircleButtonColorClass(lua_State* state) {
    declareClass<Tint>(state, "circle_button_color", kTint);
}

} // namespace vosa::script::types
