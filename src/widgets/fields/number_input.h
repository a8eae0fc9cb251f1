#pragma once

#include "scene/label.h"
#include "widgets/fields/text_field.h"

namespace vosa::widgets {

// A field for a short number, with a cell for each digit that shows an underscore until it is filled. It takes any
// character, so the owner checks `string`; what is typed beyond the last cell is cut off at the next frame.
class NumberInput final : public TextField {
public:
    struct Options {
        std::string ident;
        std::size_t numberCount = 2;
        std::shared_ptr<Node> background;
        host::Font font;
        double fontsize = 24;
        Color color = kWhite;
    };

    explicit NumberInput(const Options& options);

    void newText(std::string_view text) override;
    void redraw() override;

    // Also gives the keyboard its standard layout back.
    void endTyping(Keyboard keyboard = Keyboard::hide) override;

    const std::shared_ptr<Node> textCont; // holds the cells

private:
    void stepTyping() override;

    std::vector<std::shared_ptr<scene::Label>> cells_;
};

} // namespace vosa::widgets
