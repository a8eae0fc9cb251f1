#pragma once

#include "host/fonts.h"
#include "scene/quad.h"

namespace vosa::scene {

// One line of text. It is rendered at twice its size and has scale 0.5, so it is sharp on a dense screen; a change of
// colour costs nothing.
class Label : public Quad {
public:
    Label(std::string text, double fontsize, host::Font font, Color color = kBlack);

    // Renders the text and takes its size. It asks for no frame.
    void settext(std::string text);

    const std::string& text() const { return text_; }
    const host::Font& font() const { return font_; }

    // In the pixels of the texture.
    double fontsize() const { return fontsize_; }
    // The size that it was made with.
    double givenFontsize() const;

    // Whether the text fits the widest line that a label renders at that size: the rest of a longer one is cut off.
    static bool fits(const std::string& text, double fontsize, const host::Font& font);
    double baseline() const { return baseline_; }
    // Null once unloaded.
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    void unload() override;
    std::string shownText() const override { return text_; }

    Color color;

protected:
    void paint() override;
    bool paints() const override { return true; }

private:
    std::string text_;
    double fontsize_;
    host::Font font_;
    double baseline_ = 0;
    std::shared_ptr<Texture> texture_;
};

} // namespace vosa::scene
