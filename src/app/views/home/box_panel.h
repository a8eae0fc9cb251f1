#pragma once

#include "app/views/home/now_watching.h"

namespace vosa::app {

// What an open box shows above its channels: what is on, or why it cannot tell. It stays under the header while the
// list scrolls up. Its content outlasts a closing.
class BoxPanel final : public scene::Node {
public:
    static constexpr double kHeight = 165;

    explicit BoxPanel(std::shared_ptr<TvState> tv);

    void open();
    void close();

    // Builds the content anew, unless the channel and its first programme are the same.
    void showBox(const data::SetTopBox& box);

    bool shows(const Ref<data::Channel>& channel) const;
    void showLocked(const Ref<data::Channel>& channel);

    Callback<void(bool locked)> lockWanted;

private:
    void replaceContent(std::shared_ptr<Node> content);
    void pin(double milliseconds);

    const std::shared_ptr<TvState> tv_;
    const std::shared_ptr<Node> background_;
    std::shared_ptr<Node> content_;
    std::shared_ptr<NowWatching> nowWatching_; // the content, unless that is a text
    bool arrived_ = false;
};

} // namespace vosa::app
