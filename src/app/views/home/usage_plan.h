#pragma once

#include "app/common.h"
#include "data/records/person.h"

namespace vosa::app {

// An amount in kilobytes, in the unit that suits it: "1.5 MB".
std::string convertBytes(Maybe<double> kilobytes);

// A person's mobile data plan and who has used it, as the glass shows it. Amounts are in kilobytes.
struct UsagePlan {
    static constexpr double kGlassHeight = 211;

    struct Entry {
        std::string label;
        Color color;
        Maybe<double> used;
        Maybe<double> allowance; // only one that is worth showing: another member's, and unlike the person's own
    };

    double size = 0;
    double bonus = 0;
    double extra = 0;
    bool shared = false;
    std::vector<Entry> entries; // from the top of the glass down

    // The whole plan fills the glass. Nothing for an entry that has no band.
    Maybe<double> bandHeight(const Entry& entry) const;

    // In per cent, to one decimal.
    double share(const Entry& entry) const;
};

using MemberFinder = Callback<Ref<data::Person>(const Id& deviceId)>;

UsagePlan usagePlanOf(const data::Person& person, const Translations::Internet& texts, const MemberFinder& findMember);

// "3.9 GB", or with an allowance "3.9/6 GB" and "500 MB/2 GB".
std::string bandLabel(const UsagePlan::Entry& entry);

// Whether the record has all that the glass needs.
bool isComplete(const Ref<data::DataUsage>& usage);

} // namespace vosa::app
