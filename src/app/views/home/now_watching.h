#pragma once

#include "app/views/home/tv_state.h"
#include "scene/focusable.h"

namespace vosa::app {

class PressArea;

// A channel's logo, and its programme with how far that has run. A long press on the logo locks the channel, and one on
// the padlock that then covers it unlocks it. A press on it does not scroll the list.
class NowWatching final : public scene::Focusable {
public:
    // The channel lists at least one programme.
    NowWatching(std::shared_ptr<TvState> tv, Size size, const data::Channel& channel);

    void showLocked(bool locked);

    // Also gives up the logo's download, so that the next one can start at once.
    void removeSelf() override;

    const Ref<data::Channel> current; // as it was when this was built

    Callback<void(bool locked)> lockWanted;

private:
    void downloadLogo();
    void showLogo(const std::string& file);
    void addPadlock();
    void addProgramme(const data::TvShow& show);
    void addBar(double width, Color color);
    bool askForLock(bool locked);

    const std::shared_ptr<TvState> tv_;
    const std::shared_ptr<PressArea> logoButton_;
    std::shared_ptr<PressArea> padlock_;
    Weak<Node> download_;
    bool downloading_ = false;
    bool locked_;
};

} // namespace vosa::app
