/*
 * Gives scripts a button class, with its picture and blackness, and a module whose `new` takes
 * either a node or an image. Only the second makes a new Button.
 */
#include "widgets/controls/button.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace widgets;

int newButton(lua_State* state) {
    // The node test comes first, since whatever is not a node is read as an image. A node goes
    // through viewOf, just as in `button_ref`, and no Button is made for it.
    if (lua::toObject(state, 1, lua::typeOf<scene::Node>))
        lua::push(state, viewOf(state, 1));
    else
        lua::push(state, scene::make<Button>(imageArgument(state, 1)));
    return 1;
}

int setButtonTexture(lua_State* state) {
    lua::get<Button>(state, 1).setPicture(sharedTexture(state, 2));
    return 0;
}

constexpr Member kButton[] = {
    {"texture_id", textureIdOf<Button, &Button::texture>, kReads, kFree, kGet},
    {"texture_id", setButtonTexture, kOwn, kFree, kSet},
    {"blackness", bound<numberOf<Button, &Button::blackness>>, kReads, kFree, kGet},
    {"blackness", bound<setNumberOf<Button, &Button::blackness>>, kOwn, kFree, kSet},
};

constexpr Member kButtonModule[] = {{"new", newButton, kReads, kSized}};

} // namespace

void declareButtonClass(lua_State* state) {
    declareNodeClass<Button, scene::Focusable>(state, "button", kButton);
}

const Declaration kButtonModuleDeclaration{"button", Declaration::Of::module, kButtonModule};

} // namespace vosa::script::types
