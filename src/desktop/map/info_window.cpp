/*
 * Works out what a marker's info window says and paints it as a card with a tail pointing at the
 * marker. of() takes the title and snippet as plain text, unless the title is the special one,
 * when the snippet is JSON with two headings and up to two facts. paint() measures the texts,
 * places the card within the map and then draws from back to front.
 */
#include "desktop/map/info_window.h"

#include <nlohmann/json.hpp>

namespace vosa::desktop {
namespace {

constexpr std::string_view kCustomTitle = "Custominfo";
constexpr double kPadding = 14;
constexpr double kLineHeight = 23;
constexpr double kFactsHeight = 52;
constexpr double kFactGap = 24;
constexpr double kTail = 10;
constexpr double kEdgeMargin = 8;

constexpr TextStyle kHeading{.size = 17, .weight = Weight::medium};
constexpr TextStyle kSubheading{.size = 16, .color = theme::kDim};
constexpr TextStyle kCaption{.size = 13, .color = theme::kDim};
constexpr TextStyle kValue{.size = 18, .color = theme::kOrange, .weight = Weight::medium};

double widthOf(Painter& painter, const InfoWindow::Fact& fact) {
    return std::ceil(std::max(painter.widthOf(fact.caption, kCaption), painter.widthOf(fact.value, kValue))) + 1;
}

} // namespace

std::optional<InfoWindow> InfoWindow::of(const std::string& title, const std::string& snippet) {
    if (title != kCustomTitle)
        return title.empty() ? std::nullopt : std::optional(InfoWindow{title, snippet});

    // The false turns exceptions off: malformed text gives a discarded value, which is no object,
    // so there is no window.
    const auto texts = nlohmann::json::parse(snippet, nullptr, false);
    if (!texts.is_object())
        return std::nullopt;
    const auto text = [&](const std::string& key) {
        return texts.contains(key) && texts[key].is_string() ? texts[key].get<std::string>() : "";
    };
    InfoWindow window{text("heading1"), text("heading2")};
    for (const std::string number : {"1", "2"}) {
        // A fact counts only if it has a value; a caption alone is dropped.
        if (!text("mainlabel" + number).empty())
            window.facts.push_back({text("subheading" + number), text("mainlabel" + number)});
    }
    return window;
}

void InfoWindow::paint(Painter& painter, Rect marker, Size map) const {
    // Starts one gap below zero because each fact adds a gap: widths 60 and 80 give -24 + 84 + 104
    // = 164. With no facts it stays negative and loses to the text widths.
    double factsWidth = -kFactGap;
    for (const Fact& fact : facts)
        factsWidth += widthOf(painter, fact) + kFactGap;
    const double widest =
        std::max({painter.widthOf(heading, kHeading), painter.widthOf(subheading, kSubheading), factsWidth});
    const double width = std::min(std::ceil(widest) + 1 + 2 * kPadding, map.width - 2 * kEdgeMargin);
    const double height =
        2 * kPadding + kLineHeight * (subheading.empty() ? 1 : 2) + (facts.empty() ? 0 : kFactsHeight);

    // With a subheading and facts the card is 28 + 46 + 52 = 126 high, so a marker at y 100 gets
    // it below, as 100 - 10 - 126 < 0. Without facts it is 74 high and fits above.
    const bool above = marker.y - kTail - height >= 0;
    const Point tip{std::round(marker.centre().x), std::round(above ? marker.y : marker.bottom())};
    const double base = tip.y + (above ? -kTail : kTail);
    const double withinMap = std::max(kEdgeMargin, std::min(tip.x - width / 2, map.width - kEdgeMargin - width));
    // The tail must meet the straight part of the card's edge, clear of the rounded corners, and
    // this outranks the map margin. On a map 400 wide, a card of 200 for a tip at 390 would stop
    // at x 192, but is pushed to 200 or more.
    const double reach = kTail + theme::kCorner;
    const Rect card{std::round(std::max(tip.x + reach - width, std::min(withinMap, tip.x - reach))),
                    above ? base - height : base, width, height};
    painter.shadow(card, theme::kCorner);
    painter.fill(card, theme::kPaper, theme::kCorner);
    // The fourth point lies inside the card, so tail and card overlap without a seam, whether the
    // tail points up or down.
    painter.polygon({{tip.x - kTail, base}, tip, {tip.x + kTail, base}, {tip.x, card.centre().y}}, theme::kPaper);

    const Rect content = inset(card, kPadding);
    painter.label({content.x, content.y, content.width, kLineHeight}, heading, kHeading);
    painter.label({content.x, content.y + kLineHeight, content.width, kLineHeight}, subheading, kSubheading);
    if (!facts.empty())
        painter.fill({content.x, content.bottom() - kFactsHeight + 6, content.width, 1}, theme::kLine);
    double x = content.x;
    for (const Fact& fact : facts) {
        // Facts are placed from the bottom up, so their position does not depend on whether there
        // is a subheading.
        painter.label({x, content.bottom() - 39, content.right() - x, 17}, fact.caption, kCaption);
        painter.label({x, content.bottom() - 22, content.right() - x, 24}, fact.value, kValue);
        x += widthOf(painter, fact) + kFactGap;
    }
}

} // namespace vosa::desktop
