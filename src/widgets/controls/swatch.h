#pragma once

#include "scene/circle.h"
#include "scene/image.h"

namespace vosa::widgets {

// One colour of a ColorPicker, which can carry a tick and a cross.
class Swatch final : public scene::Node {
public:
    enum class Marks { light, dark };

    static constexpr double kSize = 60;

    Swatch(Color color, Marks marks);

    Color color() const { return circle->color; }
    bool selected() const { return selected_; }
    bool istaken() const { return istaken_; }

    // As a tap does, but on a taken swatch too.
    void choose() { circle->click({}); }

    void select();
    void deSelect();

    // A taken swatch is crossed out and takes no taps.
    void taken();
    void notTaken();

    const std::shared_ptr<scene::Circle> circle;

private:
    std::shared_ptr<scene::Image> addMark(const char* asset);

    std::shared_ptr<scene::Image> selection_;
    std::shared_ptr<scene::Image> takencross_;
    bool selected_ = false;
    bool istaken_ = false;
};

} // namespace vosa::widgets
