#pragma once

#include "app/common.h"
#include "data/records/pictures.h"
#include "scene/image.h"

namespace vosa::app {

// The picture behind the main screen or an open card, shaded so that white text reads on it.
class Backdrop final : public scene::Node {
public:
    // With the app's own picture when the record has none that loads.
    Backdrop(std::string identifier, const Ref<data::Pictures>& pictures);

    // The present picture stays if the record has none that loads.
    void showPictureOf(const Ref<data::Pictures>& pictures);

private:
    void setPicture(std::shared_ptr<scene::Image> picture);

    std::shared_ptr<scene::Image> img_;
};

} // namespace vosa::app
