#pragma once

#include "data/records/record.h"

namespace vosa::data {

// One of the cards that share an allowance.
struct SimUsage final : Record {
    Maybe<std::string> name;
    Maybe<Id> deviceId;
    Maybe<double> usedAmount;
    Maybe<double> usageAmount;

    std::span<const Field> fields() const override;
};

// A person's mobile data, in kilobytes.
struct DataUsage final : Record {
    Maybe<std::string> usageType; // "NORMAL", "MULTISIM" or "NODATA"
    Maybe<double> totalAmount;
    Maybe<double> extraBalance;
    Maybe<double> bonusBalance;
    Maybe<double> usedAmount;
    Maybe<double> usageAmount;
    Maybe<List<SimUsage>> multisimgroup;
    Maybe<bool> blocked;

    std::span<const Field> fields() const override;
};

} // namespace vosa::data
