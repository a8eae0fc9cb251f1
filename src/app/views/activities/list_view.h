#pragma once

#include "app/common.h"
#include "widgets/containers/scrollable.h"

namespace vosa::app::activities {

// The scrolling area between a screen's header and its add bar.
class ListView : public widgets::Scrollable {
public:
    explicit ListView(std::string identifier);

    // Of the content, which is never less than that of the area.
    void setContentHeight(double contentHeight);

    // Goes to the top at once if rows of this height leave much of the screen free.
    void rewindIfShort(double rowsHeight);

    void rewind() { movetoy(0, widgets::Arrival::instant); }
    double endOffset() const { return size.height - contentsize.height; }

    // Where the first row's top edge goes.
    double contentTop() const { return -size.height / 2; }
};

} // namespace vosa::app::activities
