#pragma once

#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>

// What the video module offers the host: the decoding of one video, in the standard library's types only. FFmpeg and
// the sixty libraries that it needs are in the module alone, which is loaded when the first video is opened
// (desktop/video/video_file.cpp), so that a start of the app does not wait for them to be linked.
namespace vosa::desktop::codec {

// Where a picture is to be written: its first row, for rows of RGBA with no padding, or null if there is no room.
using Canvas = std::function<std::uint8_t*(int width, int height)>;

enum class Step { picture, end, failed };

// The pictures of one video, in order. One thread at a time uses it.
class Decoder {
public:
    virtual ~Decoder() = default;

    virtual std::int64_t length() const = 0; // in milliseconds

    // Draws the next picture on what `canvas` gives, and tells its time in milliseconds, or else why it could not.
    virtual Step next(const Canvas& canvas, std::int64_t& time, std::string& error) = 0;

    // Goes on from the last key frame at or before that time.
    virtual bool seek(std::int64_t time, std::string& error) = 0;
};

struct Source {
    std::string location; // a file's path, or an http or https address
    std::string caBundle;
    bool isStream = false;
};

// Null, with the reason, if it cannot be opened. Whatever blocks gives up when the stop is requested.
using Open = Decoder* (*)(const Source& source, std::stop_token stop, std::string& error);

inline constexpr const char* kOpen = "vosa_open_video";

} // namespace vosa::desktop::codec
