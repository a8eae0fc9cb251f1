#pragma once

#include "base/time.h"
#include "host/async_callback.h"
#include "host/filesystem.h"

#include <array>

namespace vosa::host {

// Decodes a video into a GL texture that its owner draws. Open it, prepare it if it should start at once, and play it.
class VideoPlayer {
public:
    virtual ~VideoPlayer() = default;

    // A full file path or a stream's address.
    Result<> open(const std::string& location) { return checked(openLocation(location), "Could not open video."); }
    Result<> open(const Path& path) {
        return path.root() == Root::resources ? checked(openResource(path.filename()), "Could not open video.")
                                              : open(path.fullpath());
    }

    // The first is answered by onPrepared or onError, and the second blocks.
    Result<> prepareAsync() { return checked(beginPreparing(), "Error while calling prepareAsync"); }
    Result<> prepare() { return checked(prepareNow(), "Error while calling prepare."); }

    Result<> play() { return checked(startPlayback(), "Error while starting playback"); }
    Result<> pause() { return checked(pausePlayback(), "Error while calling pause"); }

    // The next `play` starts from the beginning.
    virtual void stop() = 0;

    virtual void setLooping(bool looping) = 0;
    virtual bool isPlaying() const = 0;
    virtual void setPosition(Milliseconds position) = 0;
    virtual Milliseconds getPosition() const = 0;
    virtual Milliseconds getLength() const = 0; // 0 until it is prepared

    // What the texture is bound to: GL_TEXTURE_2D, or on some phones the external target.
    virtual unsigned textureTarget() const = 0;
    virtual unsigned getTextureId() = 0;

    // Puts the newest frame into the texture, which it leaves bound.
    virtual void updateTexture() = 0;

    // Column by column. It maps coordinates whose origin is the picture's bottom-left corner to the texture's.
    virtual std::array<float, 16> getTransformMatrix() const = 0;

    AsyncCallback<int> onBufferingUpdate{"onBufferingUpdate"}; // in per cent
    AsyncCallback<> onPrepared{"onPrepared"};
    AsyncCallback<> onCompletion{"onCompletion"}; // never while it loops
    AsyncCallback<> onError{"onError"};

private:
    static Result<> checked(bool succeeded, const char* message) {
        return succeeded ? Result<>() : failure("{}", message);
    }

    virtual bool openLocation(const std::string& location) = 0;
    virtual bool openResource(const std::string& name) = 0;
    virtual bool beginPreparing() = 0;
    virtual bool prepareNow() = 0;
    virtual bool startPlayback() = 0;
    virtual bool pausePlayback() = 0;
};

} // namespace vosa::host
