/*
 * Draws a data plan once, in the constructor, from the heights and shares that UsagePlan works
 * out. The background comes first, because its image sets the node's height, from which the
 * figures and the footer are placed. The glass then stacks its bands from the top down and returns
 * their centres, which the legend needs for its own rows. Positions count from the node's centre,
 * with y growing downwards.
 */
#include "app/views/home/usage_chart.h"

#include "app/views/home/row_parts.h"
#include "base/strings.h"
#include "scene/circle.h"
#include "scene/masked_fbo_object.h"
#include "scene/rectangle.h"

#include <ranges>

namespace vosa::app {
namespace {

constexpr Size kLayer{113, UsagePlan::kGlassHeight};
constexpr double kGlassX = -138;
constexpr double kSmallFont = 16;
constexpr double kLowestLabelledBand = 17;
constexpr double kLabelWidth = 92;

constexpr double kHeadroom = 116;
constexpr double kTwoLineDrop = 100;
constexpr double kFigureFont = 20;
constexpr double kLineHeight = 26;
constexpr double kTwoLineGap = 15;
constexpr double kFiguresRise = 26;
constexpr double kFooterDrop = 22;

constexpr double kDotX = 22;
constexpr double kDotSize = 15;
constexpr double kDotGap = 10;
constexpr double kLegendWidth = 160;
constexpr double kLegendTop = -88;
constexpr double kLegendPitch = 30;

// Asked by both headroom and addFigures, so that the space set aside fits the lines drawn.
bool figuresTakeTwoLines() {
    return Locale::instance().language() == Language::Russian;
}

// What a wrapped label adds to the distance to each of its neighbours.
double roomForWrapping(double labelHeight) {
    // A label 64 high gives 64 - 32 - 20 = 12. Just above 33 the result is negative, at 34 about
    // -8.6, so the caller raises it to 0.
    return labelHeight > 33 ? labelHeight - 32 - 10 * labelHeight / 32 : 0;
}

} // namespace

UsageChart::UsageChart(const UsagePlan& plan) : Node("usage chart") {
    const auto background = add<scene::Image>("coctail/ic_bg.png");
    background->position.x = kGlassX;
    size.height = background->height();
    addFigures(plan);
    addLegend(plan, addGlass(plan));

    const auto& texts = translations().internet;
    const auto footer = add(makeLine(plan.shared ? texts.familyUsage : texts.ownUsage,
                                     {.fontsize = kSmallFont, .font = fonts().helvetica_thin}));
    footer->setLeft(screenLeft() + kRowInset);
    footer->position.y = height() / 2 + kFooterDrop;
}

double UsageChart::headroom() {
    // Must keep pace with the steps in addFigures. The top line's centre is 26 + 2 * 26 = 78 above
    // the node's edge with one line for each figure, and 186 with two, against a headroom of 116
    // and 216.
    return kHeadroom + (figuresTakeTwoLines() ? kTwoLineDrop : 0);
}

void UsageChart::addFigures(const UsagePlan& plan) {
    double y = -height() / 2 - kFiguresRise;
    const auto addLineAbove = [&](const std::string& text) {
        const auto line = add(makeLine(text, {.fontsize = kFigureFont, .font = fonts().helvetica_thin}));
        line->setLeft(screenLeft() + kRowInset);
        line->position.y = y;
        y -= kLineHeight;
    };
    const auto addFigureAbove = [&](const Translations::Figure& words, double amount) {
        if (!figuresTakeTwoLines())
            return addLineAbove(fmt::format("{} {}{}", words[0], words[1], convertBytes(amount)));
        // Lines pile up from the bottom, so the second half of the wording goes in before the
        // first.
        addLineAbove(words[1] + convertBytes(amount));
        addLineAbove(words[0]);
        y -= kTwoLineGap;
    };
    const auto& texts = translations().internet;
    // Also from the bottom up: the limit, added last, ends at the top.
    addFigureAbove(texts.extraBalance, plan.extra);
    addFigureAbove(texts.bonusBalance, plan.bonus);
    addFigureAbove(texts.limit, plan.size);
}

UsageChart::BandCentres UsageChart::addGlass(const UsagePlan& plan) {
    const auto layer = add<scene::MaskedFboObject>("glass", kLayer, scene::ImageSource("coctail/ic_mask.png"));
    layer->position.x = kGlassX;
    add<scene::Image>("coctail/shade.png")->position.x = kGlassX;

    BandCentres centres;
    double edge = -kLayer.height / 2;
    for (const UsagePlan::Entry& entry : plan.entries) {
        const auto height = plan.bandHeight(entry);
        // An entry without a band still gets its empty place, because the legend looks centres up
        // by the entry's index.
        centres.emplace_back();
        if (!height)
            continue;
        layer->add<scene::Rectangle>(Size{screenWidth(), *height}, entry.color)->setTop(edge);

        // Of an overused plan, the glass shows only the top.
        const double top = std::min(edge, kLayer.height / 2);
        // The edge moves on by the full height and only the copies are cut. A single entry that
        // used 1200 of 1000 is 253.2 high: it is cut to -105.5 and 105.5, with its centre at 0,
        // while the edge goes on to 147.7. A later band then has no visible height and gets no
        // label.
        const double bottom = std::min(edge += *height, kLayer.height / 2);
        centres.back() = (top + bottom) / 2;
        if (bottom - top >= kLowestLabelledBand)
            addBandLabel(entry, *centres.back());
    }
    // Comes after the last band has joined the layer. The band labels are children of the chart,
    // not of the layer.
    layer->renderAndFreeze();
    return centres;
}

void UsageChart::addBandLabel(const UsagePlan::Entry& entry, double y) {
    const auto label =
        add<scene::Label>(bandLabel(entry), kSmallFont, fonts().heading, entry.color == kWhite ? kBlack : kWhite);
    // Only ever shrinks: a label 115 wide is scaled by 0.8 to fit 92, and a narrower one keeps its
    // scale.
    label->setScale(label->scale.x * std::min(1.0, kLabelWidth / label->width()));
    label->moveTo(kGlassX, y);
}

void UsageChart::addLegend(const UsagePlan& plan, const BandCentres& bands) {
    // One pitch too high, which the first pass of the loop adds back, so the first row stands at
    // -88.
    double y = kLegendTop - kLegendPitch;
    double roomAbove = 0;
    for (std::size_t index = 0; index < plan.entries.size(); ++index) {
        const UsagePlan::Entry& entry = plan.entries[index];
        const auto label = createText(escapeRichText(entry.label),
                                      {.width = kLegendWidth, .fontsize = kSmallFont, .font = fonts().helvetica_light},
                                      {.middle = true});
        const double room = std::max(roomForWrapping(label->height()), 0.0);
        // A wrapped label pushes away the row above and the row below. If only the second of three
        // has a room of 12, the rows stand at -88, -46 and -4. The first row ignores its own room,
        // having nothing above it.
        y += kLegendPitch + (index > 0 ? room : 0) + std::exchange(roomAbove, room);
        // With exactly two entries, each row stands level with its band. One that has no band
        // keeps its place in the stack.
        addLegendRow(entry, plan.share(entry), label, bands.size() == 2 ? bands[index].value_or(y) : y);
    }
}

void UsageChart::addLegendRow(const UsagePlan::Entry& entry, double share, std::shared_ptr<Node> label, double y) {
    const auto dot = add<scene::Circle>("legend dot", Size{kDotSize, kDotSize}, entry.color);
    dot->moveTo(kDotX, y);
    const auto percentage = add<scene::Label>(numberText(share) + " %", kSmallFont, fonts().helvetica_light, kWhite);
    percentage->setRight(dot->left() - kDotGap);
    percentage->position.y = y;
    label->setLeft(dot->right() + kDotGap);
    label->position.y = y;
    add(std::move(label));
}

} // namespace vosa::app
