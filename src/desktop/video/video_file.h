#pragma once

#include "base/time.h"
#include "host/bitmap.h"

#include <filesystem>
#include <stop_token>

namespace vosa::desktop {

namespace codec {
class Decoder;
}

// The pictures of one video, in order. One thread at a time uses it.
class VideoFile {
public:
    struct Source {
        std::string location; // a file's path, or an http or https address
        std::filesystem::path caBundle;

        bool isStream() const { return location.starts_with("https://") || location.starts_with("http://"); }
    };

    struct Frame {
        Milliseconds time;
        host::Bitmap picture;
    };

    // It takes only plain containers, so that a "video" cannot be a playlist that names other files. Whatever blocks
    // gives up when the stop is requested.
    static Result<VideoFile> open(const Source& source, std::stop_token stop);

    VideoFile(VideoFile&&) noexcept;
    VideoFile& operator=(VideoFile&&) noexcept;
    ~VideoFile();

    Milliseconds length() const;

    // Nothing at the end.
    Result<std::optional<Frame>> nextFrame();

    // Goes on from the last key frame at or before that time.
    Result<> seek(Milliseconds time);

private:
    explicit VideoFile(std::unique_ptr<codec::Decoder> decoder);

    std::unique_ptr<codec::Decoder> decoder_; // made by the video module, which is loaded by the first video opened
};

} // namespace vosa::desktop
