#include "app/views/home/row_list.h"

#include "app/views/common/header_bar.h"
#include "app/views/common/press_area.h"

namespace vosa::app {
namespace {

constexpr double kScreensKeptInView = 99;
constexpr Duration kSlideTime = 300ms;

} // namespace

RowList::RowList(std::string identifier, double height) : Scrollable(std::move(identifier), {screenWidth(), height}) {
    setTop(screenTop() + HeaderBar::kHeight);
    pointerStealer = true;
    loaddistance = visibledistance = kScreensKeptInView * screenHeight();
}

double RowList::heightBelowHeader() {
    return screenHeight() - HeaderBar::kHeight;
}

double RowList::restingY(std::size_t index) const {
    return -height() / 2 + kRowHeight * (static_cast<double>(index) + 0.5);
}

void RowList::slideRow(Node& row, std::size_t index, double room) const {
    row.anim.stop();
    row.anim.animate({to(row.position.y, restingY(index) + room)}, {.time = kSlideTime, .ease = inOutQuad});
}

void RowList::setContentHeight(double wanted) {
    contentsize.height = std::max(wanted, height());
    if (wanted <= height())
        movetoy(0, widgets::Arrival::instant);
}

void RowList::press(Point point) {
    if (!waiting && hit(toRelative(point)) && !isPointerElsewhere(*this))
        Scrollable::press(point);
}

} // namespace vosa::app
