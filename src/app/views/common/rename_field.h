#pragma once

#include "app/common.h"
#include "widgets/fields/input.h"

namespace vosa::app {

// The name across a row, with a pencil at its left that is green while a new one is typed. It takes taps only then:
// the row decides which gesture starts it.
class RenameField final : public Lifetime {
public:
    struct Options {
        std::string name; // shows while the field is empty, which it is at first
        host::Font font = fonts().helvetica_regular;
        double textpad = 95;
        double shift = 0; // of the text, to the right
    };

    // Adds its nodes to the row.
    RenameField(scene::Node& row, const Options& options);

    void start();
    bool isTyping() const { return input_->isTyping; }

    // As the enter key does. Nothing happens unless it is typing.
    void finish();

    const std::string& text() const { return input_->string; }
    void setText(std::string_view text) { input_->newText(text); }
    void hidePencil() { pencil_->visible = false; }

    Callback<void(std::string text)> ended; // trimmed, and possibly empty

private:
    void showTyping();

    const std::shared_ptr<widgets::Input> input_;
    const std::shared_ptr<scene::Node> pencil_;
    const std::shared_ptr<scene::Node> activePencil_;
};

} // namespace vosa::app
