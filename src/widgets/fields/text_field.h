#pragma once

#include "scene/focusable.h"

#include <optional>

namespace vosa::widgets {

class TouchCatcher;

// What every field that the user types into offers. It is as large as its background. A tap starts typing and shows
// the keyboard; a second tap or the enter key ends it.
//
// One field of a form types at a time: one that starts ends any other among its grandparent's children and
// grandchildren. Fields that lie further apart are ended by their owner.
class TextField : public scene::Focusable {
public:
    enum class Keyboard { hide, keep };

    // Sets `string`, cut to what the field may hold, and redraws.
    virtual void newText(std::string_view text) = 0;

    // Shows `string` as it is now.
    virtual void redraw() = 0;

    // What a tap does, for an owner that opens the keyboard itself. It does nothing while the field is not active.
    // `click({})` does the same, and lets an Input take the pointer as a real tap does.
    virtual void toggleTyping();

    // Runs `typingEnded`, whether the field was typing or not.
    virtual void endTyping(Keyboard keyboard = Keyboard::hide);

    void stepTree() override;
    void unload() override;

    const std::shared_ptr<Node> bg;

    std::string string;    // plain text; an assignment shows at the next frame while typing, or else at a redraw
    bool isTyping = false; // clearing it ends typing with no hook, and leaves the keyboard
    host::KeyboardType keyType = host::KeyboardType::standard;
    std::string keyAction = "OK"; // the label of the enter key

    Callback<void()> typingStarted, typingEnded;
    Callback<void(const host::KeyEvent&)> typed;     // before the key changes `string`
    Callback<void(const host::KeyEvent&)> posttyped; // after it; never from an InputLimit

    // On iOS a typing field takes every touch, and one above `killY` (from the screen's centre) ends typing.
    bool stealerActive = true;
    double killY = 75;

protected:
    // In what the kinds of field differ.
    struct Manner {
        bool trims = false; // its own text when typing ends, and that of a field which it takes over from
        bool repeatsBackspace = true;
        int catcherAncestor = 0; // how many levels up the touches are caught on iOS
    };

    TextField(std::string identifier, std::shared_ptr<Node> background, Manner manner);

    virtual void clickedWhileTyping() { finishTyping(); }
    virtual void enterPressed() { finishTyping(); }
    virtual void beganTyping() {}
    virtual void stepTyping() = 0;
    virtual void handleKey(const host::KeyEvent& key);
    virtual bool isFull() const { return false; }

    // The end of typing that the user brings about.
    void finishTyping();

    // Tells `typed`, and edits the text or ends typing.
    void applyKey(const host::KeyEvent& key);

    std::string drawn_; // `string` at the last redraw

private:
    TextField* findTypingField();
    void startTyping(TextField* other);
    void takeOverFrom(TextField& other);
    void stopTyping(bool trims);
    void addCatcher();
    void removeCatcher();

    Manner manner_;
    Weak<TouchCatcher> catcher_;
};

} // namespace vosa::widgets
