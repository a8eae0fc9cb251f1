#pragma once

#include "app/screen.h"
#include "app/views/common/page_list.h"
#include "app/views/rights/holder_row.h"

namespace vosa::app {

// A page of the settings card whose header rows open into the holders of rights to my devices. It shows the entries
// that my record had when it was built. A change shows at once, and is not undone if the gateway refuses it.
class HolderPage : public Screen {
protected:
    using Entries = List<data::PermissionEntry>;

    struct Options {
        std::string identifier;
        std::string title;
        OwnCountsAsWrite own;
        double leastScrollHeight = 0;
    };

    HolderPage(const Context& context, Options options);

    static Entries ownPermissions();

    // Gives the header row, to be captioned. `holders` runs at each opening.
    std::shared_ptr<Node> addHeaderRow(Callback<Entries()> holders);

    // Writes the level into this one entry, here and in my record, and sends it.
    static void changeLevel(data::PermissionEntry& entry, data::Level level, Callback<void()> confirmed = {});

    // Asks first. The row may have gone by the time of the answer, and then nothing happens.
    void askToRevoke(HolderRow& row);

    virtual rows::Caption captionOf(const data::PermissionEntry& entry) const = 0;
    virtual void levelPressed(HolderRow& row) = 0;
    virtual void deletePressed(HolderRow& row) { askToRevoke(row); }
    virtual void revocationAnswered(HolderRow& row, bool confirmed) = 0;

    const OwnCountsAsWrite own_;
    std::shared_ptr<PageList> list_;
    std::shared_ptr<Accordion> accordion_;

private:
    Accordion::Rows makeRows(const Entries& entries);
    void updateScrollHeight();

    double leastScrollHeight_;
};

} // namespace vosa::app
