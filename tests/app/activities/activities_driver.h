/*
 * Puts a test on one tab of the "doings" card and gives it the gestures and lookups that the tests
 * there share. A test usually edits the gateway's state, opens a tab, acts by touch or keys, and
 * then reads the scene or the gateway again. What is edited on the gateway while a tab is open is
 * expected on screen only after poll().
 */
#pragma once

#include "app/app_driver.h"
#include "app/views/common/add_bar.h"

namespace vosa::test {

using Json = nlohmann::json;

// Mari, with the card of the family's lists at hand.
class ActivitiesDriver : public AppDriver {
public:
    static constexpr Milliseconds kBarMove = 600ms;

    using AppDriver::AppDriver;

    void open(std::string_view tab, const ReturningUser& user) {
        startSignedIn(user);
        openCard("doings");
        openTab(tab);
    }
    void open(std::string_view tab) { open(tab, {}); }

    // Skips ahead to the next poll, with few frames.
    void poll() {
        host.advanceClock(5s);
        pass(2 * kFrame);
    }

    void editGateway(const std::function<void(Json&)>& change) { gateway().edit(change); }

    // Gives a copy, so later changes on the gateway don't show in it. A name the state lacks
    // yields null and is added to the state as a key.
    Json onGateway(const char* list) {
        Json copy;
        editGateway([&](Json& state) { copy = state[list]; });
        return copy;
    }

    void startTyping() {
        tap(get("addBtn"));
        pass(kBarMove);
    }

    void enter(const std::string& text) {
        startTyping();
        type(text + "\n");
        pass(kBarMove);
    }

    // A positive distance goes left: 200 moves the finger from x 300 to 100. The wait afterwards
    // lets the row spring back or stay open before a test looks at it.
    void slide(const scene::Node& row, double distance) {
        const Point from{300, centreOf(row).y};
        drag(from, {from.x - distance, from.y}, 96ms);
        pass(150ms);
    }

    // The row of a type that shows the text.
    template <class Row>
    Row& rowOf(std::string_view text) const {
        // The search begins at the text's own node and climbs, so the innermost row of that type
        // wins.
        for (scene::Node* node = &withText(text); node; node = node->parent()) {
            if (auto* row = dynamic_cast<Row*>(node))
                return *row;
        }
        throw std::runtime_error(fmt::format("'{}' is in no row", text));
    }

    // What is called so within a node.
    std::vector<scene::Node*> partsOf(const scene::Node& whole, std::string_view identifier) const {
        // Goes depth first, a child before its own descendants. The node passed in is not itself
        // tested.
        std::vector<scene::Node*> parts;
        for (const auto& child : whole.children()) {
            if (child->identifier == identifier)
                parts.push_back(child.get());
            std::ranges::copy(partsOf(*child, identifier), std::back_inserter(parts));
        }
        return parts;
    }

    // Takes the first in that order, and throws std::out_of_range when there is none.
    scene::Node& partOf(const scene::Node& whole, std::string_view identifier) const {
        return *partsOf(whole, identifier).at(0);
    }

    bool barRests() const { return the<app::AddBar>().bottom() == scene::screenBottom(); }
};

} // namespace vosa::test
