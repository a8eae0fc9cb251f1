#include "app/views/activities/list_view.h"

#include "app/views/common/add_bar.h"
#include "app/views/common/header_bar.h"

namespace vosa::app::activities {
namespace {

constexpr double kShortListsPerScreen = 1.5;

} // namespace

ListView::ListView(std::string identifier)
    : Scrollable(std::move(identifier), {screenWidth(), screenHeight() - HeaderBar::kHeight - AddBar::kHeight}) {
    setTop(screenTop() + HeaderBar::kHeight);
}

void ListView::setContentHeight(double contentHeight) {
    contentsize.height = std::max<double>(contentHeight, size.height);

    // Content that fits does not move any more, and would stay wherever it was.
    if (contentHeight <= size.height)
        rewind();
}

void ListView::rewindIfShort(double rowsHeight) {
    if (rowsHeight < screenHeight() / kShortListsPerScreen)
        rewind();
}

} // namespace vosa::app::activities
