/*
 * Lays out a face for each locatable member and keeps an on flag with it, which is what the map
 * and the editor read and set. A tap turns one face over and is reported twice, at once and after
 * the fade. setActiveDevices changes the same flags but reports nothing.
 */
#include "app/views/map/face_row.h"

#include "app/faces.h"
#include "app/views/map/map_form.h"
#include "data/data_manager.h"
#include "widgets/containers/scrollable.h"

namespace vosa::app {
namespace {

constexpr double kFaceWidth = 62;
constexpr double kDiscWidth = 60; // what the row is measured by
constexpr double kGap = 30;
constexpr double kFaceY = -5;
constexpr double kMostWithoutScrolling = 5;
constexpr double kScrollingPad = 35;
constexpr double kOffAlpha = 0.5;
constexpr Duration kFadeTime = 200ms;

// One of the two is enough: a permission of the member's own that is set and above read, or a
// device whose level is not read.
bool isLocatable(const data::Person& member) {
    return (member.permission && data::levelOf(member.permission) != data::Level::read) ||
           (member.device && data::levelOf(member.device->permission) != data::Level::read);
}

// On a screen 480 wide, three faces take 3 * 60 + 2 * 30 = 240 and so start 120 from the left.
// From six faces on the pad is fixed.
double leftPad(double count) {
    return count > kMostWithoutScrolling ? kScrollingPad
                                         : (screenWidth() - (count * kDiscWidth + (count - 1) * kGap)) / 2;
}

} // namespace

FaceRow::FaceRow(const Ref<data::Person>& only) : HeaderSection("map faces", translations().map.choose_family) {
    for (const auto& member : data::manager().people.all()) {
        if (isLocatable(*member))
            faces_.push_back({member, getUserFace(member), !only || data::same(member->id, only->id)});
    }

    const auto count = static_cast<double>(faces_.size());
    const auto row = add<widgets::Scrollable>("users", Size{screenWidth(), kBandHeight});
    row->position.y = kBandY;
    row->contentsize.width = std::max(screenWidth(), count * (kDiscWidth + kGap) + kGap);

    double left = screenLeft() + leftPad(count);
    for (Face& face : faces_) {
        scene::Focusable& picture = *row->add(face.picture);
        picture.identifier = "map face " + face.member->name.value_or("");
        picture.setScale(kFaceWidth / picture.size.width);
        picture.moveTo(left + kFaceWidth / 2, kFaceY);
        picture.alpha = face.on ? 1 : kOffAlpha;
        // The handler keeps a reference into faces_, so the vector must not grow or be reordered
        // after this loop.
        picture.click = guarded([this, &face] { faceClicked(face); });
        left += kFaceWidth + kGap;
    }
}

std::vector<Id> FaceRow::getActiveDevices() const {
    std::vector<Id> devices;
    for (const Face& face : faces_) {
        // A member without a device is passed over, so the list can be empty although a face is
        // on.
        if (face.on && face.member->deviceId())
            devices.push_back(*face.member->deviceId());
    }
    return devices;
}

void FaceRow::setActiveDevices(std::span<const Id> devices) {
    if (devices.empty())
        return;
    // Faces that are not in the list are turned off, and mayAllBeOff is not asked.
    for (Face& face : faces_)
        turn(face, data::holds(devices, face.member->deviceId()), mapForm().faceSwitchTime);
}

bool FaceRow::hasFaceFor(const Id& device) const {
    return std::ranges::any_of(faces_, [&](const Face& face) { return face.member->deviceId() == device; });
}

void FaceRow::faceClicked(Face& face) {
    const bool isLastOn = face.on && std::ranges::count(faces_, true, &Face::on) == 1;
    // The last face stays on unless all may be off. On iOS, taps during a fade are dropped as
    // well.
    if ((isLastOn && !mayAllBeOff) || (host::isIos() && animUsrBtn_))
        return;
    animUsrBtn_ = true;
    // Called before the flag changes, so getActiveDevices still gives the old choice here and the
    // new one in switched.
    switching();
    turn(face, !face.on, kFadeTime);
    anim.after(kFadeTime, [this] {
        animUsrBtn_ = false;
        switched();
    });
}

void FaceRow::turn(Face& face, bool on, Duration time) {
    // The flag changes ahead of the fade, which starts from whatever alpha an interrupted one had
    // reached.
    face.on = on;
    face.picture->anim.stop();
    face.picture->anim.animate({to(face.picture->alpha, on ? 1 : kOffAlpha)}, {.time = time, .ease = inOutQuad});
}

} // namespace vosa::app
