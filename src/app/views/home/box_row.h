#pragma once

#include "app/views/common/rename_field.h"
#include "app/views/home/box_panel.h"
#include "app/views/home/channel_row.h"

namespace vosa::app {

// One set-top box: its name, and while it is open what is on and its channels. Its commands show at once, and are taken
// back if the gateway refuses them.
class BoxRow final : public scene::Node {
public:
    // `number` counts the home's boxes from 1.
    BoxRow(std::shared_ptr<TvState> tv, Ref<data::SetTopBox> box, std::size_t number);

    void open();
    void close();

    // The room that it needs below itself while it is open.
    double extraHeight() const;

    // Asks the gateway what is on.
    void readCurrent();

    RenameField& name() { return name_; }

    Callback<void()> tapped, held;

private:
    std::shared_ptr<Node> addLine();
    void rename(const std::string& name);

    List<data::Channel> channelsToList();
    void buildChannelList();
    void mark(const Ref<data::Channel>& channel);
    void refreshChannels();
    void channelTapped(const Ref<data::Channel>& channel, Duration lasted);
    void changeChannel(const Ref<data::Channel>& channel);
    void setLocked(const Ref<data::Channel>& channel, bool locked);

    const std::shared_ptr<TvState> tv_;
    const Ref<data::SetTopBox> box_;
    const std::shared_ptr<BoxPanel> panel_;
    const std::shared_ptr<Node> line_;
    RenameField name_;
    List<data::Channel> borrowed_; // copies, so that a lock here marks no other box's channel
    List<data::Channel> listed_;
    std::vector<std::shared_ptr<ChannelRow>> channelRows_;
};

} // namespace vosa::app
