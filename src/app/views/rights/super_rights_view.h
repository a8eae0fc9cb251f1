#pragma once

#include "app/views/rights/holder_page.h"

namespace vosa::app {

// Who holds rights to my own phone: everybody, and those who may do more than read.
class SuperRightsView final : public HolderPage {
public:
    explicit SuperRightsView(const Context& context);

private:
    void addGroup(const std::string& title, data::Level minPermission);
    void change(HolderRow& row, data::Level level, Accordion::Gap gap);

    rows::Caption captionOf(const data::PermissionEntry& entry) const override;
    void levelPressed(HolderRow& row) override;
    void deletePressed(HolderRow& row) override;
    void revocationAnswered(HolderRow& row, bool confirmed) override;

    Entries entries_;
};

} // namespace vosa::app
