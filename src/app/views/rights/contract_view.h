#pragma once

#include "app/views/rights/holder_page.h"

namespace vosa::app {

// The devices on my own contracts, set-top boxes apart, each with everybody who holds a right to it.
class ContractView final : public HolderPage {
public:
    explicit ContractView(const Context& context);

private:
    void addDeviceRow(const data::PermissionEntry& device, Entries holders);
    void addNoContractsText();

    rows::Caption captionOf(const data::PermissionEntry& entry) const override;
    void levelPressed(HolderRow& row) override;
    void revocationAnswered(HolderRow& row, bool confirmed) override;
};

} // namespace vosa::app
