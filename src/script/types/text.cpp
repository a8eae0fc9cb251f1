#include "lua/state.h"
#include "scene/label.h"
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace scene;

std::int64_t settextCost(lua_State* state) {
    const auto* label = static_cast<const Label*>(lua::toObject(state, 1, lua::typeOf<Label>));
    return label ? lineCost(textAt(state, 2), label->givenFontsize()) : 0;
}

// Nil renders the text that it has once more.
int settext(lua_State* state) {
    auto& shown = lua::get<Label>(state, 1);
    shown.settext(lua_isnoneornil(state, 2) ? shown.text() : labelText(state, 2, shown.givenFontsize(), shown.font()));
    return 0;
}

// A package's label holds a colour table that it is given as the table itself, and reads it afresh at each draw, so
// that a change of the table is a change of the label. It reads the table's own fields: code that ran in the middle of
// the draw could change nodes that the draw has already counted on.
class PackageLabel final : public Label {
public:
    using Label::Label;

    // The plain table at the stack index, or none.
    void holdColor(lua_State* state, int index) { heldColor_ = index ? lua::Value(state, index) : lua::Value(); }
    bool pushHeldColor(lua_State* state) const {
        if (!heldColor_)
            return false;
        heldColor_.push(state);
        return true;
    }

protected:
    void paint() override {
        if (lua_State* state = heldColor_.state()) {
            const auto read = lua::protect(state, [&](lua_State* inner) {
                heldColor_.push(inner);
                color = lua::ownChannels(inner, -1);
            });
            if (!read)
                detail::logFailure(state, "the colour of a text", read.error());
        }
        Label::paint();
    }

private:
    lua::Value heldColor_;
};

// A plain table of channels, which a label holds as it is: not a colour record, nor a "#" text.
bool isColorTable(lua_State* state, int index) {
    return lua_type(state, index) == LUA_TTABLE;
}

// A missing text is one blank.
std::string labelTextOrBlank(lua_State* state, int index, double size, const host::Font& font) {
    return lua_isnoneornil(state, index) ? std::string(" ") : labelText(state, index, size, font);
}

std::int64_t newTextCost(lua_State* state) {
    return lineCost(textAt(state, 1), textSizeAt(state, 2, 20));
}

int newText(lua_State* state) {
    const Color color = lua_isnoneornil(state, 4) ? kBlack : lua::get<Color>(state, 4);
    const double size = textSizeArgument(state, 2, 20);
    const host::Font font = fontArgument(state, 3);
    const auto label = make<PackageLabel>(labelTextOrBlank(state, 1, size, font), size, font, color);
    if (isColorTable(state, 4))
        label->holdColor(state, 4);
    lua::push(state, std::static_pointer_cast<Label>(label));
    return 1;
}

// The colour of a label: the table that the package gave it, or else its own record.
int labelColor(lua_State* state) {
    const auto& label = lua::get<Label>(state, 1);
    const auto* own = dynamic_cast<const PackageLabel*>(&label);
    if (!own || !own->pushHeldColor(state))
        lua::pushInPlace(state, lua::ownerOf(state, 1), const_cast<Label&>(label).color);
    if (refusedChange(state, 1))
        lua::freeze(state, -1);
    return 1;
}

int setLabelColor(lua_State* state) {
    auto& label = lua::get<Label>(state, 1);
    label.color = lua::get<Color>(state, 2);
    if (auto* own = dynamic_cast<PackageLabel*>(&label))
        own->holdColor(state, isColorTable(state, 2) ? 2 : 0);
    return 0;
}

constexpr Member kLabel[] = {
    {"color", labelColor, kReads, kFree, kGet},
    {"color", setLabelColor, kOwn, kFree, kSet},
    {"settext", settext, kOwn, Cost::fromArguments(settextCost), kMethod},
    {"text", bound<&Label::text>, kReads, kFree, kGet},
    {"fontsize", bound<&Label::fontsize>, kReads, kFree, kGet},
    {"baseline", bound<&Label::baseline>, kReads, kFree, kGet},
    {"texture_id", textureIdOf<Label, &Label::texture>, kReads, kFree, kGet},
};

constexpr Member kTextModule[] = {{"new", newText, kReads, Cost::fromArguments(newTextCost)}};

} // namespace

void declareTextClass(lua_State* state) {
    declareNodeClass<Label, Quad>(state, "text", kLabel);
}

const Declaration kTextModuleDeclaration{"text", Declaration::Of::module, kTextModule};

} // namespace vosa::script::types
