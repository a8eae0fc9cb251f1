#pragma once

#include "app/common.h"
#include "scene/focusable.h"

namespace vosa::app {

// A column of header rows, of which one at a time is open. Its list flips in under it, row by row, and the headers
// below make room. The column hangs down from this node's position, and draws only the headers' shadows.
//
//     const auto header = accordion->addSection([this] { return makeHolderRows(); });
//     header->add(title);
class Accordion final : public scene::Node {
public:
    static constexpr double kRowHeight = 90;

    using Rows = std::vector<std::shared_ptr<Node>>;
    enum class Gap { closes, stays };

    Accordion() : Node("accordion", {screenWidth(), 0}) {}

    // Appends a header and gives it, to be filled. `makeRows` runs each time the section opens.
    std::shared_ptr<scene::Focusable> addSection(Callback<Rows()> makeRows);

    // One that moves with the others but never opens. Its `click` is the owner's.
    std::shared_ptr<scene::Focusable> addPlainRow();

    // What a tap on a header does, counted from 0. It is ignored during a move.
    void toggle(std::size_t index);

    // Takes a row out of the open list at once.
    void removeRow(const Node& row, Gap gap);

    bool animating() const { return animating_; }
    Maybe<std::size_t> openSection() const { return open_; }

    // Of the headers and of the list as it was opened.
    double contentHeight() const { return kRowHeight * static_cast<double>(sections_.size()) + listHeight_; }

    Callback<void()> toggled;

private:
    struct Section {
        std::shared_ptr<scene::Focusable> header;
        Callback<Rows()> makeRows;
    };

    struct OpenRow {
        std::shared_ptr<Node> node;
        double place = 0; // below its header
    };

    void createUsersList(std::size_t index);
    void closeUsersList();
    void glide(std::size_t index, double offset, Duration time) const;
    void lockFor(Duration time);

    std::vector<Section> sections_;
    Maybe<std::size_t> open_;
    std::vector<OpenRow> rows_;
    double listHeight_ = 0;
    bool animating_ = false;
};

} // namespace vosa::app
