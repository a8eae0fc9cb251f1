#pragma once

#include "scene/fbo_object.h"
#include "widgets/containers/scrollable.h"
#include "widgets/fields/cursor_field.h"

namespace vosa::widgets {

// The field for longer texts. It keeps its size and shows the end of its text through a window; the rest can be dragged
// into view. It never trims, and every click takes the pointer, `toggleTyping` too.
class InputLimit final : public CursorField {
public:
    explicit InputLimit(const Options& options);

    // An empty text also takes the scrolling back to the start.
    void newText(std::string_view text) override;
    void redraw() override;
    void toggleTyping() override;
    void endTyping(Keyboard keyboard = Keyboard::hide) override;

    const std::shared_ptr<scene::FboObject> mask; // the window
    const std::shared_ptr<Scrollable> textCont;   // active from a start of typing until a tap ends it
    const std::shared_ptr<Node> textWrapper;      // holds the text and the placeholder; the owner may move it sideways

    bool overrideFinish = false; // neither the enter key nor a tap ends typing
    bool eventsDatePick = false; // a tap does not end typing

private:
    void resetScroll();
    void checkForSizeChange(double previousHeight, double height) override;
    void clickedWhileTyping() override;
    void enterPressed() override;
    void beganTyping() override;
    void stepTyping() override;
    void handleKey(const host::KeyEvent& key) override;
};

} // namespace vosa::widgets
