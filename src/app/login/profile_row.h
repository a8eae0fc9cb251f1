#pragma once

#include "app/common.h"
#include "scene/image.h"
#include "widgets/fields/input.h"

namespace vosa::app {

// A field of the profile form, with a pencil that lights up while it types or holds something.
class ProfileRow final : public scene::Node {
public:
    ProfileRow(std::string ident, std::string placeholder);

    void lightPencil(bool lit);

    // Puts the row's top edge there, whatever height the field has grown to, and gives its bottom edge.
    double placeAt(double top);

    const std::shared_ptr<widgets::Input> input;
    Callback<void()> typingEnded;

private:
    std::shared_ptr<scene::Image> pencil_;
    std::shared_ptr<scene::Image> shadow_;
};

} // namespace vosa::app
