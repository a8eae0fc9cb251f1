#pragma once

#include "app/common.h"
#include "app/main_screen/card_record.h"
#include "scene/fbo_object.h"

namespace vosa::app {

// What a zoom pager shows: a full-screen layer that is a small frozen picture while it is closed.
class Page : public scene::FboObject {
public:
    // The pager opens a page by activating it and then calling the first, and closes it the other way round.
    virtual void bypassStarted() = 0;
    virtual void bypassEnded() = 0;

    // Undoes the pager's own offset, so that touches inside an open page are where they seem to be.
    double y() const override { return -pagerOffset; }

    CardRecord record;
    double pagerOffset = 0;

protected:
    Page(const std::string& identifier, CardRecord record) : FboObject(identifier), record(std::move(record)) {}

    bool fillsScreen(double leastScale) const {
        return absolutescalex() >= leastScale && absolutescaley() >= leastScale && absolutex() == 0;
    }

    // A live layer renders by itself.
    void refreshIfFrozen() {
        if (fboUpdatesDisabled)
            renderAndFreeze();
    }

    void unfreeze() {
        fboUpdatesDisabled = false;
        updateFbo();
    }
};

// A card's or a tab's name, in the top-left corner of its face.
std::shared_ptr<scene::Node> makeTitle(const std::string& text);

// A card's or a tab's icon.
std::shared_ptr<scene::Node> makeIcon(const std::string& icon);

} // namespace vosa::app
