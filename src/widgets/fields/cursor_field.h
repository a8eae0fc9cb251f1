#pragma once

#include "widgets/fields/text_field.h"
#include "widgets/text.h"

namespace vosa::widgets {

// A field for words: it shows its text just as it was typed, or a placeholder while there is none, and a blinking
// cursor while it types.
class CursorField : public TextField {
public:
    struct Options {
        std::string ident;
        std::shared_ptr<Node> background;
        scene::FontSet font;
        double fontsize = 24;
        Color color = kWhite;
        double textpad = 0; // from the background's left and right edges
        double maskpad = 0; // from its top and bottom edges, for an InputLimit
        std::string placeholder;
        std::optional<Color> placeholdercolor; // that of the text, when there is none
    };

    void newText(std::string_view text) override;
    void redraw() override;

    std::optional<std::size_t> textLimit; // in characters
    double phActiveAlpha = 0.6;           // of the placeholder, while the field types and is empty

    Callback<void()> textChange; // after every redraw

protected:
    CursorField(const Options& options, Manner manner, double cursorRoom);

    // Names the node that holds the texts. The constructor of a subclass calls it.
    void showTextsIn(std::shared_ptr<Node> holder, const Options& options);

    // What an idle field shows of its text.
    virtual std::string idleText() const { return string; }

    // Fits the field to a text of a new height.
    virtual void checkForSizeChange(double previousHeight, double height) = 0;

    void beganTyping() override;
    void stepTyping() override;
    void fixAccent(const host::KeyEvent& key);

    const TextStyle& style() const { return style_; }
    double textWidth() const { return bg->width() - 2 * textpad_; }
    double textRatio() const { return textRatio_.value_or(0); }

private:
    bool isFull() const override;
    std::shared_ptr<Text> render(std::string_view text, TextStyle style) const;
    void draw(std::string_view text, double extraWidth = 0);
    void showPlaceholder(double opacity);
    void blink();

    TextStyle style_;
    double textpad_;
    double cursorRoom_; // so that the cursor does not push the last word to a new line
    std::shared_ptr<Node> holder_;
    std::shared_ptr<Text> placeholder_;
    std::shared_ptr<Text> text_;

    std::optional<double> textRatio_; // the height that the background has beyond that of the text
    double fittedHeight_ = 0;         // of the text that the field was last fitted to
    bool ticked_ = false;             // the blink is in the half that shows the cursor
    Timestamp tickScroller_;
};

} // namespace vosa::widgets
