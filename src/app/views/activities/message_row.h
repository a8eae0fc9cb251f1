#pragma once

#include "app/common.h"
#include "data/records/doings.h"
#include "data/records/person.h"
#include "widgets/containers/lazy_content.h"

namespace vosa::app::activities {

// One message of the board: its author, time and text, and a dot for each member that fills once they have read it.
// It keeps the height that its first text needs.
class MessageRow final : public scene::Node, public widgets::LazyContent, public widgets::ViewWatcher {
public:
    MessageRow(Ref<data::MessageItem> message, List<data::Person> family);

    const Ref<data::MessageItem>& message() const { return message_; }

    // Takes a newer copy, and redraws what has changed.
    void setMessage(Ref<data::MessageItem> message);

    void load_content() override;
    void unload_content() override;
    void isinView() override;

    bool selfseen = false; // the gateway knows that this phone has shown it
    Callback<void()> receiptDue;

private:
    void addText(double left);
    void drawDots();

    Ref<data::MessageItem> message_;
    List<data::Person> family_;
    std::shared_ptr<Node> dots_; // null while the row is not loaded
};

} // namespace vosa::app::activities
