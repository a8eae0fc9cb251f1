/*
 * Turns a person's usage record into the plan that the glass shows, and words its amounts.
 * usagePlanOf enters the person first, then the others of a shared plan, and last of all puts the
 * unused rest in front, since that depends on what all of them used. bandHeight and share measure
 * an entry against the plan's size and cope with a size of 0.
 */
#include "app/views/home/usage_plan.h"

#include "base/strings.h"

#include <cmath>

namespace vosa::app {
namespace {

constexpr double kUnitStep = 1024;
constexpr std::array kUnits{"KB", "MB", "GB", "TB"};
constexpr Color kStranger{0.3, 0.3, 0.3};

struct Amount {
    std::string number;
    std::string_view unit;
};

double toOneDecimal(double value) {
    // Halves go up: 2.25 becomes 2.3.
    return std::floor(value * 10 + 0.5) / 10;
}

Amount amountOf(Maybe<double> kilobytes) {
    double value = kilobytes.value_or(0);
    std::size_t unit = 0;
    // Exactly 1024 stays in the smaller unit, 1536 KB becomes 1.5 MB, and the last unit takes
    // whatever is larger. Plain KB are not rounded.
    for (; value > kUnitStep && unit + 1 < kUnits.size(); ++unit)
        value /= kUnitStep;
    return {numberText(unit == 0 ? value : toOneDecimal(value)), kUnits[unit]};
}

// Those that have no name make one entry together.
void addGroup(UsagePlan& plan, const data::DataUsage& usage, const std::string& other, const MemberFinder& findMember) {
    // An index and not a pointer, because a later push_back may move the entries.
    Maybe<std::size_t> others;
    for (const auto& sim : data::orEmpty(usage.multisimgroup)) {
        plan.shared = true;
        const auto member = sim->deviceId ? findMember(*sim->deviceId) : nullptr;
        const Color color = member ? member->color.value_or(kStranger) : kStranger;
        // The member's own name goes before the one on the SIM. A SIM with neither joins the
        // common entry.
        if (const auto name = member && member->name ? member->name : sim->name) {
            const auto allowance = sim->usageAmount == usage.usageAmount ? std::nullopt : sim->usageAmount;
            plan.entries.push_back({*name, color, sim->usedAmount, allowance});
        } else if (others) {
            *plan.entries[*others].used += sim->usedAmount.value_or(0);
        } else {
            others = plan.entries.size();
            // The amount is set even when it is unknown, so that the addition above has a value to
            // add to.
            plan.entries.push_back({.label = other, .color = color, .used = sim->usedAmount.value_or(0)});
        }
    }
}

} // namespace

std::string convertBytes(Maybe<double> kilobytes) {
    const Amount amount = amountOf(kilobytes);
    return fmt::format("{} {}", amount.number, amount.unit);
}

Maybe<double> UsagePlan::bandHeight(const Entry& entry) const {
    // Zero use still gives a band, of height 0; unknown use or a plan without a size gives none.
    if (!entry.used || size <= 0)
        return std::nullopt;
    // Rounds the half and then doubles it, so that half a band has one decimal at most. A third of
    // the plan gives 35.17, then 35.2, then a height of 70.4.
    return 2 * toOneDecimal(std::max(*entry.used, 0.0) / size * kGlassHeight / 2);
}

double UsagePlan::share(const Entry& entry) const {
    return size > 0 ? toOneDecimal(entry.used.value_or(0) / size * 100) : 0;
}

UsagePlan usagePlanOf(const data::Person& person, const Translations::Internet& texts, const MemberFinder& findMember) {
    const auto& usage = person.dataUsage;
    UsagePlan plan;
    // An incomplete record leaves the size at 0, and so the plan has neither bands nor a rest.
    if (isComplete(usage))
        plan = {
            .size = std::max(*usage->totalAmount, 0.0), .bonus = *usage->bonusBalance, .extra = *usage->extraBalance};

    plan.entries.push_back({.label = person.name.value_or(texts.other),
                            .color = person.color.value_or(kStranger),
                            .used = usage ? usage->usedAmount : std::nullopt});
    if (usage && usage->usageType == "MULTISIM")
        addGroup(plan, *usage, texts.other, findMember);

    // Of 5000 with 1000 and 1500 used, 2500 is left and becomes the top entry. A plan that is used
    // up or overused gets no such entry.
    double remainder = plan.size;
    for (const UsagePlan::Entry& entry : plan.entries)
        remainder -= entry.used.value_or(0);
    if (remainder > 0)
        plan.entries.insert(plan.entries.begin(), {.label = texts.not_used, .color = kGreen, .used = remainder});
    return plan;
}

std::string bandLabel(const UsagePlan::Entry& entry) {
    if (!entry.allowance)
        return convertBytes(entry.used);
    const Amount used = amountOf(entry.used);
    const bool sameUnit = used.unit == amountOf(entry.allowance).unit;
    return fmt::format("{}/{}", sameUnit ? used.number : convertBytes(entry.used), convertBytes(entry.allowance));
}

bool isComplete(const Ref<data::DataUsage>& usage) {
    return usage && usage->totalAmount && usage->extraBalance && usage->bonusBalance;
}

} // namespace vosa::app
