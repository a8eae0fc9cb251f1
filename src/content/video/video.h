#pragma once

#include "host/video_player.h"
#include "scene/quad.h"

namespace vosa::content {

// A rectangle that plays a video once, as soon as it is prepared. It asks for no frames. Where the phone is too old, or
// the video does not open, it shows nothing.
class Video final : public scene::Quad {
public:
    // The older form takes no streams, and wipes all that was drawn before it.
    enum class Form { present, older };

    // The source is a stream's address or a file of the package. Null if that file cannot be unpacked.
    static std::shared_ptr<Video> create(const std::string& source, Form form = Form::present);

    Video(const std::string& source, Form form) : Quad(fmt::format("video({})", source)), form_(form) {}

    void play();
    void stop();
    void unload() override;

    host::VideoPlayer* player() const { return player_.get(); }

private:
    bool makePlayer();
    void open(const std::string& location);
    void paint() override;
    bool paints() const override { return true; }

    Form form_;
    std::unique_ptr<host::VideoPlayer> player_;
    bool opened_ = false;
};

} // namespace vosa::content
