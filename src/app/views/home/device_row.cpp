#include "app/views/home/device_row.h"

#include "app/views/common/press_area.h"
#include "app/views/common/row_style.h"
#include "app/views/common/sliding_row.h"
#include "app/views/home/row_list.h"
#include "app/views/home/row_parts.h"
#include "app/views/home/stations.h"
#include "scene/rectangle.h"

namespace vosa::app {
namespace {

constexpr double kBoxWidth = 100;
constexpr Color kBoxColor = rgb(0x1F0F20);
constexpr double kNameAreaRight = 80;
constexpr double kTapSlop = 10;
constexpr double kSwipeHintInset = 5;

} // namespace

DeviceRow::DeviceRow(Ref<data::Station> record, Ref<data::Home> itsHome)
    : Node("device row", {screenWidth(), kRowHeight}), station(std::move(record)), home(std::move(itsHome)),
      face_(addFace()), name_(*face_, {.name = titleOf(*station)}),
      switch_(face_->add<AccessSwitch>(isAllowed(*station))) {
    switch_->setRight(screenRight() - kSwitchInset);
    face_->add<scene::Image>("icons/swipehint.png")->setRight(screenRight() - kSwipeHintInset);
    addRemoveBox();
    addShadow(*this);
    postStep = [this] { visible = std::abs(absolutey()) < screenHeight() / 2 + height(); };
}

std::shared_ptr<SlidingRow> DeviceRow::addFace() {
    const auto face = add<SlidingRow>(SlidingRow::Options{.height = kRowHeight, .boxWidth = kBoxWidth});
    rows::addBand(*face);
    const auto area = face->add<PressArea>(PressArea::Options{.size = {kNameAreaRight - screenLeft(), kRowHeight},
                                                              .slop = kTapSlop,
                                                              .straying = PressArea::Straying::cancels,
                                                              .leaving = PressArea::Leaving::releases});
    area->setLeft(screenLeft());
    area->ignoresPress = guarded([this] { return face_->x() != 0 || name_.isTyping(); });
    area->tapped = guarded([this] {
        if (face_->x() > -kTapSlop)
            tapped();
    });
    return face;
}

void DeviceRow::addRemoveBox() {
    face_->box->add<scene::Rectangle>(Size(face_->box->size), kBoxColor)->blend = true;
    face_->box->add<widgets::Button>("icons/del.png")->click = guarded([this] { removeTapped(); });
}

} // namespace vosa::app
