#pragma once

#include "desktop/assets.h"
#include "desktop/video/video_file.h"
#include "host/sys.h"
#include "host/video_player.h"

#include <condition_variable>
#include <thread>

namespace vosa::desktop {

// Plays a video's pictures, with no sound. A worker decodes them and keeps time by the host's clock, and the app thread
// uploads the newest into an ordinary 2D texture.
class FfmpegVideoPlayer final : public host::VideoPlayer {
public:
    FfmpegVideoPlayer(const Assets& assets, const host::SysFunctions& sys, host::EventQueue& events)
        : assets_(assets), sys_(sys), events_(events) {}
    ~FfmpegVideoPlayer() override;

    void stop() override;
    void setLooping(bool looping) override;
    bool isPlaying() const override;
    void setPosition(Milliseconds position) override;
    Milliseconds getPosition() const override;
    Milliseconds getLength() const override;

    unsigned textureTarget() const override;
    unsigned getTextureId() override;
    void updateTexture() override;
    std::array<float, 16> getTransformMatrix() const override;

private:
    using Lock = std::unique_lock<std::mutex>;

    enum class Stage { closed, opened, preparing, prepared, failed };

    // What the two threads share.
    struct Playback {
        Stage stage = Stage::closed;
        bool announce = false; // onPrepared has been asked for
        bool ended = false;
        Milliseconds length{};
        Milliseconds position{};               // when it was last set, or paused
        std::optional<Timestamp> runningSince; // while it plays
        std::optional<Milliseconds> seekTo;
        std::optional<host::Bitmap> newest;
    };

    bool openLocation(const std::string& location) override;
    bool openResource(const std::string& name) override;
    bool beginPreparing() override;
    bool prepareNow() override;
    bool startPlayback() override;
    bool pausePlayback() override;

    // These need the lock.
    bool startWorker();
    Milliseconds position() const;
    void moveTo(Milliseconds position);

    // On the worker.
    void work(const std::stop_token& stop);
    Result<> playFrames(VideoFile& file, const std::stop_token& stop);
    bool awaitTime(Lock& lock, Milliseconds time, const std::stop_token& stop);
    void reachEnd();

    const Assets& assets_;
    const host::SysFunctions& sys_;
    host::EventQueue& events_;
    VideoFile::Source source_;
    unsigned texture_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    Playback playback_;
    bool looping_ = false;
    std::jthread worker_; // last, so that it ends first
};

} // namespace vosa::desktop
