#pragma once

#include "app/common.h"
#include "widgets/containers/scrollable.h"

namespace vosa::app {

inline constexpr double kRowHeight = 90;

// The scrolling list under a screen's header. A row that has slid beneath the header, or that something covers, takes
// no presses.
class RowList final : public widgets::Scrollable {
public:
    explicit RowList(std::string identifier, double height = heightBelowHeader());

    static double heightBelowHeader();

    // Of the row with that index, from 0.
    double restingY(std::size_t index) const;

    // Beneath the rows that are there, so that each row's shadow falls on the next.
    template <class Row>
    std::shared_ptr<Row> addRow(std::shared_ptr<Row> row, std::size_t index) {
        row->position.y = restingY(index);
        return addAt(0, std::move(row));
    }

    // Sends a row to its resting place, or that far below it to make room for an open one.
    void slideRow(Node& row, std::size_t index, double room) const;

    // A list that has become too short to scroll goes back to its top.
    void setContentHeight(double wanted);

    void press(Point point) override;

    bool waiting = false; // for the gateway: it takes no presses
};

} // namespace vosa::app
