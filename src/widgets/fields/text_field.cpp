/*
 * Runs the life of a typing field: a tap looks for a field of the same form that is typing, ends
 * that one, and starts this one with the keyboard. While isTyping is set, keys edit `string`
 * through applyKey and each frame calls stepTyping, which lets a subclass show the change. Typing
 * ends through stopTyping, which settles the state and redraws before the owner hears of it in
 * `typingEnded`. On iOS a TouchCatcher placed higher in the tree lives alongside.
 */
#include "widgets/fields/text_field.h"

#include "base/strings.h"
#include "base/utf8.h"
#include "widgets/fields/touch_catcher.h"

namespace vosa::widgets {
namespace {

TextField* asTypingField(scene::Node& node) {
    auto* field = dynamic_cast<TextField*>(&node);
    return field && field->isTyping ? field : nullptr;
}

} // namespace

TextField::TextField(std::string identifier, std::shared_ptr<Node> background, Manner manner)
    : Focusable(std::move(identifier), {background->width(), background->height()}), bg(add(std::move(background))),
      manner_(manner) {
    click = [this] { toggleTyping(); };
    keyPressed = [this](const host::KeyEvent& key) {
        if (isTyping)
            handleKey(key);
    };
}

TextField* TextField::findTypingField() {
    TextField* found = asTypingField(*this);
    // The parent serves as the form where there is no grandparent. A field without a parent can
    // find only itself.
    const Node* form = parent() && parent()->parent() ? parent()->parent() : parent();
    if (!form)
        return found;
    for (const auto& child : form->children()) {
        if (auto* field = asTypingField(*child))
            return field;
        for (const auto& grandchild : child->children()) {
            if (auto* field = asTypingField(*grandchild))
                found = field;
        }
    }
    return found;
}

void TextField::toggleTyping() {
    if (!active)
        return;
    if (TextField* typing = findTypingField(); typing == this)
        clickedWhileTyping();
    else
        startTyping(typing);
}

void TextField::startTyping(TextField* other) {
    isTyping = true;
    // The other field ends before the keyboard is set up, because its ending may hide the keyboard
    // or reset the layout, as NumberInput does.
    if (other)
        takeOverFrom(*other);
    // Taken after the other field's hook, which may have changed this string, so that the first
    // step does not see an old difference.
    drawn_ = string;
    host::keyboard().setType(keyType);
    host::keyboard().setAction(keyAction);
    host::keyboard().show();
    if (host::isIos())
        addCatcher();
    beganTyping();
    typingStarted();
}

void TextField::takeOverFrom(TextField& other) {
    if (host::isIos()) {
        other.endTyping(manner_.trims ? Keyboard::hide : Keyboard::keep);
        return;
    }
    // stopTyping is called directly, so an override of endTyping in the other field does not run
    // here. On iOS it does.
    other.stopTyping(manner_.trims);
    other.typingEnded();
    if (manner_.trims)
        host::keyboard().hide();
}

void TextField::stopTyping(bool trims) {
    // Cleared before the redraw, so that a subclass can draw the idle form, and the trimmed text
    // is what it draws.
    isTyping = false;
    removeCatcher();
    if (trims)
        string = std::string(trim(string));
    redraw();
}

void TextField::endTyping(Keyboard keyboard) {
    stopTyping(manner_.trims);
    if (keyboard == Keyboard::hide)
        host::keyboard().hide();
    // Comes last, so the owner reads the final `string` and may start another field at once.
    typingEnded();
}

void TextField::finishTyping() {
    // What the kinds of field add to an owner's `endTyping` applies to the user's too only on iOS.
    if (host::isIos())
        endTyping();
    else
        TextField::endTyping();
}

void TextField::handleKey(const host::KeyEvent& key) {
    applyKey(key);
    posttyped(key);
}

void TextField::applyKey(const host::KeyEvent& key) {
    typed(key);
    const bool isBackspace = key.code == host::KeyEvent::kBackspace;
    // Each key sets this anew, so a held touch stops deleting once something else is typed.
    if (catcher_)
        catcher_->deleting = isBackspace && manner_.repeatsBackspace;

    // Drops a whole character, not a byte. Backspace and enter are tested before isFull, so a full
    // field can still be shortened or ended.
    if (isBackspace)
        string.resize(utf8::withoutLast(string).size());
    else if (key.code == host::KeyEvent::kEnter || key.text.starts_with('\n'))
        enterPressed();
    else if (!isFull())
        string += key.text;
}

void TextField::stepTree() {
    if (isTyping)
        stepTyping();
    Focusable::stepTree();
}

void TextField::unload() {
    // Runs no hook and leaves the catcher, which removes itself at its next step when it finds the
    // field not typing.
    isTyping = false;
    Focusable::unload();
}

void TextField::addCatcher() {
    Node* holder = this;
    // Stops at the root when there are fewer ancestors than asked for.
    for (int level = 0; level < manner_.catcherAncestor && holder->parent(); ++level)
        holder = holder->parent();
    removeCatcher();
    catcher_ = holder->add<TouchCatcher>(*this);
}

void TextField::removeCatcher() {
    if (const auto catcher = std::exchange(catcher_, nullptr))
        catcher->removeSelf();
}

} // namespace vosa::widgets
