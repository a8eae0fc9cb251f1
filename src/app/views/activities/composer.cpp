/*
 * Ties an add bar's movement to the typing in its field. The start of typing clears the field and
 * raises the bar; the end lowers it and hands the text to ended. The button and the public methods
 * merely start or end the typing, so every way out passes through close.
 */
#include "app/views/activities/composer.h"

#include "scene/scene.h"

namespace vosa::app::activities {

Composer::Composer(std::shared_ptr<widgets::CursorField> field, const Look& look)
    : AddBar(look), field_(addField(std::move(field))) {
    field_->typingStarted = guarded([this] { open(); });
    // Typing can end while the bar is still rising, so closing waits until it has come to rest.
    field_->typingEnded = guarded([this] { whenStill([this] { close(); }); });
    field_->typed = guarded(
        [this](const host::KeyEvent& key) { showIcon(hasTextAfter(field_->string, key) ? Icon::ok : Icon::cancel); });
    if (field_->right() < button->left())
        button->click = guarded([this] { iconTapped(); });
    // Activation must not open the field to touches in the middle of a movement.
    postActivate = [this] { field_->active = !isMoving(); };
}

void Composer::finish() {
    if (field_->isTyping)
        field_->endTyping();
}

// The text is emptied before the typing ends, so close finds nothing and ended gets an empty text.
void Composer::cancel() {
    if (field_->isTyping)
        field_->newText("");
    finish();
}

void Composer::open() {
    field_->active = false;
    field_->newText("");
    showIcon(Icon::cancel);
    rise([this] { field_->active = true; });
    started();
}

void Composer::close() {
    // Copied first, because the field is cleared before ended is called.
    const std::string text = field_->string;
    field_->active = false;
    field_->newText("");
    fall([this] {
        showIcon(Icon::plus);
        field_->active = true;
    });
    ended(text);
}

void Composer::iconTapped() {
    scene::stealPointers(*button);
    if (field_->isTyping)
        field_->endTyping();
    else
        field_->toggleTyping();
}

} // namespace vosa::app::activities
