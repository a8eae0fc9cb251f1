#include "app/views/common/rename_field.h"

namespace vosa::app {
namespace {

constexpr double kFontSize = 22;
constexpr double kPencilInset = 35;
constexpr std::size_t kLongestName = 50;

} // namespace

RenameField::RenameField(scene::Node& row, const Options& options)
    : input_(row.add<widgets::Input>(
          widgets::Input::Options{.ident = options.name,
                                  .background = make<scene::Node>("name box", Size(row.size)),
                                  .font = options.font,
                                  .fontsize = kFontSize,
                                  .textpad = options.textpad,
                                  .placeholder = std::string(utf8::substr(options.name, 0, kLongestName))})),
      pencil_(row.add<scene::Image>("icons/pencil.png")),
      activePencil_(row.add<scene::Image>("icons/pencil_active.png")) {
    pencil_->setLeft(screenLeft() + kPencilInset);
    activePencil_->position.x = pencil_->x();
    input_->textLimit = kLongestName;
    input_->textCont->position.x = options.shift;
    input_->postActivate = guarded([this] { input_->active = isTyping(); });
    input_->typingEnded = guarded([this] {
        showTyping();
        ended(text());
    });
    showTyping();
}

void RenameField::start() {
    if (isTyping())
        return;
    input_->active = true;
    input_->toggleTyping();
    showTyping();
}

void RenameField::finish() {
    if (isTyping())
        input_->endTyping();
}

void RenameField::showTyping() {
    input_->active = activePencil_->visible = isTyping();
    pencil_->visible = !isTyping();
}

} // namespace vosa::app
