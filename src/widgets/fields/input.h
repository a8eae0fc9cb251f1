#pragma once

#include "widgets/fields/cursor_field.h"

namespace vosa::widgets {

// The single-line field. Idle, it cuts a long text short with "..."; typing, it wraps the text and grows with it about
// its centre. It trims its text when typing ends.
//
//     name_ = add<Input>(Input::Options{.ident = "name", .background = box, .font = fonts().helvetica_light,
//                                       .textpad = 35, .placeholder = texts.name});
//     name_->typingEnded = guarded([this] { rename(name_->string); });
//
// If the background has a child with the identifier "main", that is the box which grows, and its other children stay
// at its top and bottom edges.
class Input final : public CursorField {
public:
    explicit Input(const Options& options);

    // The most characters that it shows while idle.
    std::size_t textWrap() const;

    const std::shared_ptr<Node> textCont; // holds the text and the placeholder; the owner may move it sideways

    // The first text that is set on an idle field counts as growth from no line at all.
    Callback<void(double previousHeight, double height)> sizeChange;

private:
    std::string idleText() const override;
    void checkForSizeChange(double previousHeight, double height) override;
    void beganTyping() override;
    void stepTyping() override;
    void handleKey(const host::KeyEvent& key) override;
    void resizeBackground(double height);

    bool enableWordWrap_;
};

} // namespace vosa::widgets
