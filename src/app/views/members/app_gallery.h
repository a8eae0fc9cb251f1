#pragma once

#include "app/common.h"
#include "widgets/controls/circle_button.h"

namespace vosa::app {

// The backgrounds that come with the app, one at a time in a coverflow that wraps round. It only shows and selects:
// its owner gives the two buttons their meaning.
class AppGallery final : public scene::Focusable {
public:
    static constexpr int kPictures = 12;

    AppGallery();

    // The picture on the screen, or the one that is coming in, from 1.
    int selecteditem() const { return selected_; }
    static std::string assetOf(int number) { return fmt::format("gallery/{}.jpg", number); }

    std::shared_ptr<widgets::CircleButton> ready, cancel;

private:
    enum class Turn { back = -1, forward = 1 };

    struct Picture {
        std::shared_ptr<scene::Node> group;
        std::shared_ptr<scene::Node> author; // null while the picture is not loaded
    };

    void addArrow(const char* asset, Turn direction);
    void showArrows();
    void hideArrows(Duration wait);
    int numberAt(int offset) const;
    Picture& pictureAt(int offset) { return pictures_.at(static_cast<std::size_t>(numberAt(offset) - 1)); }
    void loadPic(int offset);
    void unloadPic(int offset);
    bool fits(const scene::Node& photo) const;
    void turn(Turn direction, double speed);

    std::array<Picture, kPictures> pictures_;
    std::vector<std::shared_ptr<scene::Node>> arrows_;
    std::shared_ptr<scene::Node> photoAuthor_;
    int selected_ = 1;
    bool animating_ = false;
};

} // namespace vosa::app
