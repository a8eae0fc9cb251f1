// The video module: FFmpeg's decoding behind the plain interface of video_codec.h. It uses nothing of the app's but
// headers, so that it needs no symbol of the program that loads it.

#include "base/c_ptr.h"
#include "desktop/video/module/video_codec.h"

#include <array>
#include <chrono>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace vosa::desktop::codec {
namespace {

using namespace std::chrono_literals;

constexpr const char* kContainers = "mov,mp4,matroska,webm,avi";
constexpr const char* kStreamProtocols = "http,https,tcp,tls";
constexpr std::int64_t kMostPixels = std::int64_t{4096} * 4096;
// FFmpeg takes rw_timeout in microseconds, so count() gives it 30,000,000.
constexpr std::chrono::microseconds kLongestStall = 30s;
constexpr AVRational kMilliseconds{1, 1000};

// FFmpeg frees most things through a pointer to the pointer.
template <class T, void (*destroy)(T**)>
void release(T* object) {
    destroy(&object);
}

template <class T, void (*destroy)(T**)>
using AvPtr = CPtr<T, release<T, destroy>>;

std::string describe(int code) {
    std::array<char, AV_ERROR_MAX_STRING_SIZE> text{};
    av_strerror(code, text.data(), text.size());
    return text.data();
}

// Gives false, with FFmpeg's words for the code, if it is a failure.
bool succeeded(int code, std::string& error) {
    // Positive codes pass too, since av_find_best_stream gives a stream's index in the same
    // number.
    if (code >= 0)
        return true;
    error = describe(code);
    return false;
}

int openInput(AVFormatContext** input, const Source& source) {
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kContainers, 0);
    av_dict_set(&options, "protocol_whitelist", source.isStream ? kStreamProtocols : "file", 0);
    av_dict_set_int(&options, "rw_timeout", kLongestStall.count(), 0);
    av_dict_set(&options, "tls_verify", "1", 0);
    av_dict_set(&options, "ca_file", source.caBundle.c_str(), 0);
    // With the prefix, a path that has a colon in it, such as a:b.mp4, is not taken for a
    // protocol.
    const std::string address = source.isStream ? source.location : "file:" + source.location;
    const int status = avformat_open_input(input, address.c_str(), nullptr, &options);
    av_dict_free(&options);
    return status;
}

class FfmpegDecoder final : public Decoder {
public:
    explicit FfmpegDecoder(std::stop_token stop) : stop_(std::move(stop)) {}

    bool open(const Source& source, std::string& error);

    std::int64_t length() const override;
    Step next(const Canvas& canvas, std::int64_t& time, std::string& error) override;
    bool seek(std::int64_t time, std::string& error) override;

private:
    bool feed(std::string& error);
    Step convert(const Canvas& canvas, std::int64_t& time, std::string& error);
    std::int64_t start() const { return stream_->start_time == AV_NOPTS_VALUE ? 0 : stream_->start_time; }

    // The input's interrupt callback keeps this member's address, so it stands before input_ to
    // outlive it, and the decoder must stay where it is once open has begun.
    std::stop_token stop_;
    AvPtr<AVFormatContext, avformat_close_input> input_;
    AvPtr<AVCodecContext, avcodec_free_context> codec_;
    AvPtr<AVPacket, av_packet_free> packet_{av_packet_alloc()};
    AvPtr<AVFrame, av_frame_free> decoded_{av_frame_alloc()};
    AvPtr<AVFrame, av_frame_free> converted_{av_frame_alloc()};
    CPtr<SwsContext, sws_freeContext> converter_;
    const AVStream* stream_ = nullptr;
};

bool FfmpegDecoder::open(const Source& source, std::string& error) {
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* input = avformat_alloc_context();
    input->interrupt_callback = {
        [](void* token) -> int { return static_cast<std::stop_token*>(token)->stop_requested(); }, &stop_};
    if (!succeeded(openInput(&input, source), error))
        return false;
    // Taken over only now: when opening fails, FFmpeg has freed the context itself.
    input_.reset(input);

    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (!succeeded(index, error))
        return false;
    stream_ = input->streams[index];
    codec_.reset(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(codec_.get(), stream_->codecpar);
    // Set before the codec is opened, so that the limit holds from the first picture: one of more
    // than 16,777,216 pixels is refused.
    codec_->max_pixels = kMostPixels;
    return succeeded(avcodec_open2(codec_.get(), codec, nullptr), error);
}

std::int64_t FfmpegDecoder::length() const {
    // 180,000 ticks of 1/90,000 s give 2000 ms. Without a stream length the container's serves, in
    // microseconds; an unknown one is negative and becomes zero.
    if (stream_->duration > 0)
        return av_rescale_q(stream_->duration, stream_->time_base, kMilliseconds);
    return std::max<std::int64_t>(input_->duration, 0) / (AV_TIME_BASE / 1000);
}

Step FfmpegDecoder::next(const Canvas& canvas, std::int64_t& time, std::string& error) {
    for (;;) {
        // Pictures are asked for before packets are read, since one packet may give several or
        // none; EAGAIN means that the decoder wants more.
        const int status = avcodec_receive_frame(codec_.get(), decoded_.get());
        if (status == 0)
            return convert(canvas, time, error);
        if (status == AVERROR_EOF)
            return Step::end;
        if (status != AVERROR(EAGAIN)) {
            error = describe(status);
            return Step::failed;
        }
        if (!feed(error))
            return Step::failed;
    }
}

bool FfmpegDecoder::feed(std::string& error) {
    AVPacket* packet = packet_.get();
    int status = av_read_frame(input_.get(), packet);
    // At the end of the file a null packet makes the decoder give up the pictures it still holds,
    // and after them next sees its end. Packets of other streams are dropped, and next simply
    // feeds again.
    if (status == AVERROR_EOF)
        status = avcodec_send_packet(codec_.get(), nullptr);
    else if (status >= 0 && packet->stream_index == stream_->index)
        status = avcodec_send_packet(codec_.get(), packet);
    // av_read_frame hands over a reference each time, which has to go whether or not the packet
    // was sent.
    av_packet_unref(packet);
    return succeeded(status, error);
}

// Through a frame of FFmpeg's own, since its converter writes a little beyond a row's end.
Step FfmpegDecoder::convert(const Canvas& canvas, std::int64_t& time, std::string& error) {
    const AVFrame& decoded = *decoded_;
    AVFrame& converted = *converted_;
    // The cached call frees or reuses the old converter itself, so ownership is given up first. It
    // makes a new one when a frame's size or format changes.
    converter_.reset(sws_getCachedContext(converter_.release(), decoded.width, decoded.height,
                                          static_cast<AVPixelFormat>(decoded.format), decoded.width, decoded.height,
                                          AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    av_frame_unref(&converted);
    std::uint8_t* picture = canvas(decoded.width, decoded.height);
    if (!converter_ || !picture || sws_scale_frame(converter_.get(), &converted, &decoded) < 0) {
        error = "A frame cannot be converted";
        return Step::failed;
    }
    // FFmpeg's rows may be padded: at a width of 100, 400 bytes are copied from each, however long
    // it is, and they land without gaps.
    av_image_copy_plane(picture, 4 * decoded.width, converted.data[0], converted.linesize[0], 4 * decoded.width,
                        decoded.height);

    const std::int64_t stamp = decoded.best_effort_timestamp;
    // Times count from the stream's start: at 1/90,000 s, a stamp of 99,000 and a start of 9000
    // give 1000 ms. The subtraction saturates rather than overflows.
    time = stamp == AV_NOPTS_VALUE ? 0 : av_rescale_q(av_sat_sub64(stamp, start()), stream_->time_base, kMilliseconds);
    return Step::picture;
}

bool FfmpegDecoder::seek(std::int64_t time, std::string& error) {
    // The reverse of convert's sum: 1000 ms becomes 90,000 ticks, plus 9000 for the start.
    const std::int64_t target = av_sat_add64(start(), av_rescale_q(time, kMilliseconds, stream_->time_base));
    const int status = av_seek_frame(input_.get(), stream_->index, target, AVSEEK_FLAG_BACKWARD);
    // Pictures from before the seek must not come out after it, and a decoder that has been
    // drained takes packets again only once flushed.
    avcodec_flush_buffers(codec_.get());
    return succeeded(status, error);
}

} // namespace
} // namespace vosa::desktop::codec

// It takes only plain containers, so that a "video" cannot be a playlist that names other files.
extern "C" vosa::desktop::codec::Decoder* vosa_open_video(const vosa::desktop::codec::Source& source,
                                                          std::stop_token stop, std::string& error) {
    auto decoder = std::make_unique<vosa::desktop::codec::FfmpegDecoder>(std::move(stop));
    return decoder->open(source, error) ? decoder.release() : nullptr;
}
// The host casts a bare symbol to Open, so this is where a changed signature is caught.
static_assert(std::is_same_v<decltype(&vosa_open_video), vosa::desktop::codec::Open>);
