#pragma once

#include "app/views/map/face_row.h"
#include "app/views/map/icon_strip.h"
#include "app/views/map/name_section.h"

namespace vosa::app {

// The band above the map. It shows the faces, and the editor slides its other two sections through it.
class MapHeader final : public scene::Focusable {
public:
    explicit MapHeader(const Ref<data::Person>& only);

    // The section comes in from the right, and pushes the present one out.
    void slideTo(HeaderSection& next, Callback<void()> arrived);
    void backToFaces() { showOnly(*users); }

    const std::shared_ptr<FaceRow> users;
    const std::shared_ptr<IconStrip> icons;
    const std::shared_ptr<NameSection> naming;

private:
    void showOnly(HeaderSection& shown);

    HeaderSection* current_ = nullptr;
};

} // namespace vosa::app
