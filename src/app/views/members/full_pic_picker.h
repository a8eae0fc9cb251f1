#pragma once

#include "app/views/members/framing_page.h"
#include "app/views/members/photo_source.h"
#include "data/records/person.h"

namespace vosa::app {

// The older crop, which frames only a person's face. It stays open until its owner closes it.
class FullPicPicker final : public FramingPage {
public:
    // It takes the photos' handler over. The person must have an id.
    FullPicPicker(std::shared_ptr<PhotoSource> photos, Ref<data::Person> person);

    Callback<void()> photoPicked; // a photo is about to be shown

private:
    void addButton(const char* picture, double x, Callback<void()> tapped);
    void takePhoto();
    void ready();

    std::shared_ptr<PhotoSource> photos_;
    Ref<data::Person> person_;
};

} // namespace vosa::app
