#pragma once

#include "app/views/home/usage_plan.h"

namespace vosa::app {

// A mobile data plan as a glass with a band for each of its users, with the plan's figures above it and a legend at its
// right. The node is as high as the glass.
class UsageChart final : public scene::Node {
public:
    explicit UsageChart(const UsagePlan& plan);

    // What the figures need above the node's top edge.
    static double headroom();

private:
    using BandCentres = std::vector<Maybe<double>>; // one for each entry

    void addFigures(const UsagePlan& plan);
    BandCentres addGlass(const UsagePlan& plan);
    void addBandLabel(const UsagePlan::Entry& entry, double y);
    void addLegend(const UsagePlan& plan, const BandCentres& bands);
    void addLegendRow(const UsagePlan::Entry& entry, double share, std::shared_ptr<Node> label, double y);
};

} // namespace vosa::app
