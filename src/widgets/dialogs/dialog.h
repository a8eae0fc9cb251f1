#pragma once

#include "scene/focusable.h"
#include "widgets/text.h"

namespace vosa::widgets {

// Which of a dialog's two options was chosen.
enum class Choice { first, second };

// What the modal dialogs share. One covers the screen and takes the pointer at a press, so nothing beneath it acts. It
// lets the back key through, and never closes itself: the owner hides and removes it.
//
// Messages and rows are rich texts, so a name in one goes through `escapeRichText`.
class Dialog : public scene::Focusable {
protected:
    static constexpr double kBoxWidth = 406;
    static constexpr double kMessageWidth = 300;
    static constexpr Color kMessageColor = rgb(0xC7C2BA);
    static constexpr Color kGreen = rgb(0x00CC66);
    static constexpr Color kOrange = rgb(0xFF6319);

    // Its texts are in the font given, or else in the app's `helvetica_thin`.
    explicit Dialog(host::Font font = {});

    TextStyle textStyle(double width, Color color) const;
    static std::shared_ptr<Node> makeRectangle(Size size, Color color, double alpha);

    // A dark box that can be touched.
    static std::shared_ptr<Focusable> makeBackground(Size size, double alpha);

    const std::shared_ptr<Node> content_;

private:
    const host::Font font_;
};

} // namespace vosa::widgets
