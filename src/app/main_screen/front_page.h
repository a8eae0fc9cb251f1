#pragma once

#include "app/main_screen/faces_strip.h"
#include "scene/circle.h"

namespace vosa::app {

// The main screen's header: the user's name and colour, and the family's faces.
class FrontPage final : public scene::Node {
public:
    FrontPage(const Ref<data::Person>& own, Callback<bool()> enabled);

    void newName(const std::string& name);
    void newPerCol(Color color);

    const std::shared_ptr<FacesStrip> faces;
    Callback<void()> nameTapped;

private:
    std::shared_ptr<scene::Node> name_;
    std::shared_ptr<scene::Focusable> nameArea_;
    std::shared_ptr<scene::Circle> color_;
};

} // namespace vosa::app
