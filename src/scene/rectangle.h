#pragma once

#include "scene/quad.h"

namespace vosa::scene {

// A rectangle of one colour. It blends only while it is translucent; on iOS only when its owner sets `blend`.
class Rectangle : public Quad {
public:
    explicit Rectangle(Size size = screenSize(), Color color = kBlack);

    Color color;

protected:
    void paint() override;
    bool paints() const override { return true; }
    bool paintsOpaquely() const override;
};

} // namespace vosa::scene
