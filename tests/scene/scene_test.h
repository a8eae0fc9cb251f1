#pragma once

#include "scene/rectangle.h"
#include "scene/scene.h"
#include "support/driver.h"

namespace vosa::scene {

using test::isColor;
using testing::ElementsAre;
using testing::IsEmpty;

inline constexpr Color kRed{1, 0, 0};
inline constexpr Color kGreen{0, 1, 0};
inline constexpr Color kBlue{0, 0, 1};

// A bare scene, and a trace of the callbacks that have run.
class SceneTest : public testing::Test {
protected:
    // The pixel of a fresh frame, by its distance from the centre of the screen.
    host::Rgba at(double x, double y) {
        driver.frame();
        return driver.pixel(centre + Point{x, y});
    }

    Callback<void()> noting(std::string word) {
        return [this, word = std::move(word)] { trace.push_back(word); };
    }

    std::vector<std::string> taken() { return std::exchange(trace, {}); }

    static host::Bitmap halves(host::Rgba top, host::Rgba bottom, int side = 100) {
        auto bitmap = host::Bitmap::newWithSize(side, side).value();
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x)
                bitmap.setPixel(x, y, y < side / 2 ? top : bottom);
        }
        return bitmap;
    }

    std::vector<std::string> trace;
    test::Driver driver;
    Node& root = driver.root();
    const Point centre{240, 427};
};

} // namespace vosa::scene
