/*
 * Plays a video on two threads: a worker opens it, decodes a picture ahead and holds it until the
 * playback clock reaches its time, then leaves it for the app thread to upload. Both meet in
 * playback_ under mutex_, and changed_ wakes whichever of them waits. The position is worked out
 * from a stored position and the time since runningSince. A seek is a note in seekTo that the
 * worker takes before its next picture.
 */
#include "desktop/video/ffmpeg_video_player.h"

#include <GLES2/gl2.h>

namespace vosa::desktop {
namespace {

// The host's clock is not the one that a thread sleeps by, so the worker looks at it this often.
constexpr Milliseconds kLongestSleep = 10ms;

} // namespace

FfmpegVideoPlayer::~FfmpegVideoPlayer() {
    if (texture_)
        glDeleteTextures(1, &texture_);
}

bool FfmpegVideoPlayer::openLocation(const std::string& location) {
    // Assigning an empty thread stops and joins the old worker, so the lines below may write what
    // it used without the lock.
    worker_ = {};
    source_ = {location, assets_.caBundle()};
    std::error_code ignored;
    const bool found = source_.isStream() || std::filesystem::is_regular_file(location, ignored);
    playback_ = {.stage = found ? Stage::opened : Stage::closed};
    return found;
}

bool FfmpegVideoPlayer::openResource(const std::string& name) {
    return openLocation(assets_.resourceExists(name) ? assets_.locate(name).string() : "");
}

bool FfmpegVideoPlayer::startWorker() {
    if (playback_.stage == Stage::opened) {
        playback_.stage = Stage::preparing;
        worker_ = std::jthread([this](const std::stop_token& stop) { work(stop); });
    }
    return playback_.stage == Stage::preparing || playback_.stage == Stage::prepared;
}

bool FfmpegVideoPlayer::beginPreparing() {
    const Lock lock(mutex_);
    playback_.announce = true;
    // A video that is already prepared has passed the worker's announcement, so it is posted here;
    // while one is being prepared, the flag leaves it to the worker.
    if (playback_.stage == Stage::prepared)
        onPrepared.post(events_);
    return startWorker();
}

bool FfmpegVideoPlayer::prepareNow() {
    Lock lock(mutex_);
    startWorker();
    changed_.wait(lock, [this] { return playback_.stage != Stage::preparing; });
    return playback_.stage == Stage::prepared;
}

bool FfmpegVideoPlayer::startPlayback() {
    const Lock lock(mutex_);
    if (!startWorker())
        return false;
    if (playback_.ended)
        moveTo(0ms);
    // A second start must not restart the clock: 4000 ms into a run it would throw the position
    // back by as much.
    if (!playback_.runningSince)
        playback_.runningSince = sys_.timestamp();
    changed_.notify_all();
    return true;
}

bool FfmpegVideoPlayer::pausePlayback() {
    const Lock lock(mutex_);
    // position() needs runningSince, so it comes before the reset: stored 2000 ms and 1500 ms of
    // running become 3500.
    playback_.position = position();
    playback_.runningSince.reset();
    return playback_.stage == Stage::preparing || playback_.stage == Stage::prepared;
}

void FfmpegVideoPlayer::stop() {
    const Lock lock(mutex_);
    playback_.runningSince.reset();
    moveTo(0ms);
}

void FfmpegVideoPlayer::setLooping(bool looping) {
    const Lock lock(mutex_);
    looping_ = looping;
}

bool FfmpegVideoPlayer::isPlaying() const {
    const Lock lock(mutex_);
    return playback_.runningSince.has_value();
}

void FfmpegVideoPlayer::setPosition(Milliseconds position) {
    const Lock lock(mutex_);
    moveTo(std::max(position, 0ms));
}

Milliseconds FfmpegVideoPlayer::getPosition() const {
    const Lock lock(mutex_);
    return playback_.length > 0ms ? std::min(position(), playback_.length) : position();
}

Milliseconds FfmpegVideoPlayer::getLength() const {
    const Lock lock(mutex_);
    return playback_.length;
}

Milliseconds FfmpegVideoPlayer::position() const {
    if (!playback_.runningSince || playback_.stage != Stage::prepared)
        return playback_.position;
    return playback_.position + std::chrono::duration_cast<Milliseconds>(sys_.timestamp() - *playback_.runningSince);
}

void FfmpegVideoPlayer::moveTo(Milliseconds position) {
    playback_.seekTo = playback_.position = position;
    playback_.ended = false;
    if (playback_.runningSince)
        playback_.runningSince = sys_.timestamp();
    changed_.notify_all();
}

// The texture

unsigned FfmpegVideoPlayer::textureTarget() const {
    return GL_TEXTURE_2D;
}

unsigned FfmpegVideoPlayer::getTextureId() {
    if (!texture_) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        for (const GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
            glTexParameteri(GL_TEXTURE_2D, wrap, GL_CLAMP_TO_EDGE);
    }
    return texture_;
}

void FfmpegVideoPlayer::updateTexture() {
    glBindTexture(GL_TEXTURE_2D, getTextureId());
    Lock lock(mutex_);
    // Taken out under the lock but uploaded after it, so the worker is not held up by GL. Without
    // a new picture the texture keeps its last.
    const auto picture = std::exchange(playback_.newest, std::nullopt);
    lock.unlock();
    if (picture)
        picture->texImage();
}

// The texture has the top row first.
std::array<float, 16> FfmpegVideoPlayer::getTransformMatrix() const {
    // By columns, this makes y into 1 - y: 0.25 becomes 0.75.
    return {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1};
}

// The worker

void FfmpegVideoPlayer::work(const std::stop_token& stop) {
    auto file = VideoFile::open(source_, stop);
    if (file) {
        const Lock lock(mutex_);
        playback_.stage = Stage::prepared;
        playback_.length = file->length();
        if (playback_.runningSince)
            playback_.runningSince = sys_.timestamp();
        onBufferingUpdate.post(events_, 100);
        if (playback_.announce)
            onPrepared.post(events_);
        changed_.notify_all();
    }
    if ((file && playFrames(*file, stop)) || stop.stop_requested())
        return;

    const Lock lock(mutex_);
    playback_.stage = Stage::failed;
    playback_.runningSince.reset();
    onError.post(events_);
    changed_.notify_all();
}

Result<> FfmpegVideoPlayer::playFrames(VideoFile& file, const std::stop_token& stop) {
    bool anyFrame = false;
    for (Lock lock(mutex_); !stop.stop_requested();) {
        // A seek that arrives while the lock is off for decoding stays in seekTo, so awaitTime
        // refuses the old picture and the next round seeks.
        const auto seekTo = std::exchange(playback_.seekTo, std::nullopt);
        lock.unlock();
        auto frame = (seekTo ? file.seek(*seekTo) : Result<>()).and_then([&file] { return file.nextFrame(); });
        lock.lock();

        if (!frame)
            return failure(frame);
        if (auto& next = *frame) {
            anyFrame = true;
            // After a seek to 5000 ms from a key frame at 4000, the pictures before 5000 are
            // already due and go by without waiting.
            if (awaitTime(lock, next->time, stop))
                playback_.newest = std::move(next->picture);
        } else if (!anyFrame) {
            return failure("The video has no pictures");
        } else if (awaitTime(lock, std::max(playback_.length, kLongestSleep), stop)) {
            // At least kLongestSleep of playback has gone by here, so a looping video of unknown
            // length does not spin. A loop has set seekTo again, and the wait below ends at once.
            reachEnd();
            changed_.wait(lock, stop, [this] { return playback_.seekTo.has_value(); });
        }
    }
    return {};
}

// False if the playback has been moved elsewhere, or is over.
bool FfmpegVideoPlayer::awaitTime(Lock& lock, Milliseconds time, const std::stop_token& stop) {
    const auto moved = [this] { return playback_.seekTo.has_value(); };
    // The time left is worked out anew on each round: a picture due in 25 ms takes sleeps of at
    // most 10, 10 and 5. While paused there is no deadline, just the wait for a start or a seek.
    while (!moved() && !stop.stop_requested()) {
        if (position() >= time)
            return true;
        if (playback_.runningSince)
            changed_.wait_for(lock, stop, std::min(time - position(), kLongestSleep), moved);
        else
            changed_.wait(lock, stop, [&] { return moved() || playback_.runningSince; });
    }
    return false;
}

void FfmpegVideoPlayer::reachEnd() {
    if (looping_)
        return moveTo(0ms);
    playback_.ended = true;
    playback_.position = playback_.length;
    playback_.runningSince.reset();
    onCompletion.post(events_);
}

} // namespace vosa::desktop
