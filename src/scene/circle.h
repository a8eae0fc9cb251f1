#pragma once

#include "scene/focusable.h"

#include <optional>

namespace vosa::scene {

struct CircleShadows {
    bool shadow = false;
    bool innershadow = false;
};

// A disc in any colour, which can be touched anywhere in its square. Without its picture it is a grey rectangle that
// takes no touch.
class Circle : public Focusable {
public:
    Circle(const std::string& identifier, Size size, Color color = kMissingGrey, CircleShadows shadows = {})
        : Circle("circle.png", identifier, size, color, shadows) {}

    void unload() override;

    const std::shared_ptr<Texture>& texture() const { return texture_; } // null once unloaded, or without its picture

    Color color;
    double colorAlpha = 1; // of the disc alone, not of its shadow or children

protected:
    // With no colour it is a black square.
    Circle(const char* asset, const std::string& identifier, Size size, std::optional<Color> color,
           CircleShadows shadows);

    void paint() override;
    bool paints() const override { return true; }

    bool hasShape_ = true; // otherwise it is a plain rectangle, which takes no touch

private:
    void becomePlain(Color plain);

    std::shared_ptr<Texture> texture_;
};

// A ring. With no colour it is a black square, which takes no touch either.
class CircleOutline : public Circle {
public:
    CircleOutline(const std::string& identifier, Size size, std::optional<Color> color, CircleShadows shadows = {})
        : Circle("circle_outline.png", identifier, size, color, shadows) {}
};

// Lays the shading of a hollow over a disc of the given size at the parent's centre.
void addInnerShadow(Node& parent, Size disc);

} // namespace vosa::scene
