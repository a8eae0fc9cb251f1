#include "desktop/video/video_file.h"

#include "base/c_ptr.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace vosa::desktop {
namespace {

constexpr const char* kContainers = "mov,mp4,matroska,webm,avi";
constexpr const char* kStreamProtocols = "http,https,tcp,tls";
constexpr std::int64_t kMostPixels = std::int64_t{4096} * 4096;
constexpr std::chrono::microseconds kLongestStall = 30s;
constexpr AVRational kMilliseconds{1, 1000};

// FFmpeg frees most things through a pointer to the pointer.
template <class T, void (*destroy)(T**)>
void release(T* object) {
    destroy(&object);
}

template <class T, void (*destroy)(T**)>
using AvPtr = CPtr<T, release<T, destroy>>;

auto ffmpegFailure(int code) {
    std::array<char, AV_ERROR_MAX_STRING_SIZE> text{};
    av_strerror(code, text.data(), text.size());
    return failure("{}", text.data());
}

int openInput(AVFormatContext** input, const VideoFile::Source& source) {
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kContainers, 0);
    av_dict_set(&options, "protocol_whitelist", source.isStream() ? kStreamProtocols : "file", 0);
    av_dict_set_int(&options, "rw_timeout", kLongestStall.count(), 0);
    av_dict_set(&options, "tls_verify", "1", 0);
    av_dict_set(&options, "ca_file", source.caBundle.c_str(), 0);
    const std::string address = source.isStream() ? source.location : "file:" + source.location;
    const int status = avformat_open_input(input, address.c_str(), nullptr, &options);
    av_dict_free(&options);
    return status;
}

} // namespace

struct VideoFile::Decoder {
    std::stop_token stop;
    AvPtr<AVFormatContext, avformat_close_input> input;
    AvPtr<AVCodecContext, avcodec_free_context> codec;
    AvPtr<AVPacket, av_packet_free> packet{av_packet_alloc()};
    AvPtr<AVFrame, av_frame_free> decoded{av_frame_alloc()};
    AvPtr<AVFrame, av_frame_free> converted{av_frame_alloc()};
    CPtr<SwsContext, sws_freeContext> converter;
    const AVStream* stream = nullptr;

    std::int64_t start() const { return stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time; }
};

VideoFile::VideoFile(std::unique_ptr<Decoder> decoder) : decoder_(std::move(decoder)) {}
VideoFile::VideoFile(VideoFile&&) noexcept = default;
VideoFile& VideoFile::operator=(VideoFile&&) noexcept = default;
VideoFile::~VideoFile() = default;

Result<VideoFile> VideoFile::open(const Source& source, std::stop_token stop) {
    av_log_set_level(AV_LOG_QUIET);
    auto decoder = std::make_unique<Decoder>(Decoder{.stop = std::move(stop)});
    AVFormatContext* input = avformat_alloc_context();
    input->interrupt_callback = {
        [](void* token) -> int { return static_cast<std::stop_token*>(token)->stop_requested(); }, &decoder->stop};
    if (const int status = openInput(&input, source); status < 0)
        return ffmpegFailure(status);
    decoder->input.reset(input);

    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (index < 0)
        return ffmpegFailure(index);
    decoder->stream = input->streams[index];
    decoder->codec.reset(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(decoder->codec.get(), decoder->stream->codecpar);
    decoder->codec->max_pixels = kMostPixels;
    if (const int status = avcodec_open2(decoder->codec.get(), codec, nullptr); status < 0)
        return ffmpegFailure(status);
    return VideoFile(std::move(decoder));
}

Milliseconds VideoFile::length() const {
    const AVStream& stream = *decoder_->stream;
    if (stream.duration > 0)
        return Milliseconds(av_rescale_q(stream.duration, stream.time_base, kMilliseconds));
    return Milliseconds(std::max<std::int64_t>(decoder_->input->duration, 0) / (AV_TIME_BASE / 1000));
}

Result<std::optional<VideoFile::Frame>> VideoFile::nextFrame() {
    for (;;) {
        const int status = avcodec_receive_frame(decoder_->codec.get(), decoder_->decoded.get());
        if (status == 0)
            return convertFrame();
        if (status == AVERROR_EOF)
            return std::nullopt;
        if (status != AVERROR(EAGAIN))
            return ffmpegFailure(status);
        if (const auto fed = feedDecoder(); !fed)
            return failure(fed);
    }
}

Result<> VideoFile::feedDecoder() {
    AVPacket* packet = decoder_->packet.get();
    int status = av_read_frame(decoder_->input.get(), packet);
    if (status == AVERROR_EOF)
        status = avcodec_send_packet(decoder_->codec.get(), nullptr);
    else if (status >= 0 && packet->stream_index == decoder_->stream->index)
        status = avcodec_send_packet(decoder_->codec.get(), packet);
    av_packet_unref(packet);
    return status < 0 ? ffmpegFailure(status) : Result<>();
}

// Through a frame of FFmpeg's own, since its converter writes a little beyond a row's end.
Result<std::optional<VideoFile::Frame>> VideoFile::convertFrame() {
    const AVFrame& decoded = *decoder_->decoded;
    AVFrame& converted = *decoder_->converted;
    auto& converter = decoder_->converter;
    converter.reset(sws_getCachedContext(converter.release(), decoded.width, decoded.height,
                                         static_cast<AVPixelFormat>(decoded.format), decoded.width, decoded.height,
                                         AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    av_frame_unref(&converted);
    auto picture = host::Bitmap::newWithSize(decoded.width, decoded.height);
    if (!converter || !picture || sws_scale_frame(converter.get(), &converted, &decoded) < 0)
        return failure("A frame cannot be converted");
    av_image_copy_plane(picture->bytes().data(), 4 * decoded.width, converted.data[0], converted.linesize[0],
                        4 * decoded.width, decoded.height);

    const std::int64_t stamp = decoded.best_effort_timestamp;
    const std::int64_t time = stamp == AV_NOPTS_VALUE ? 0
                                                      : av_rescale_q(av_sat_sub64(stamp, decoder_->start()),
                                                                     decoder_->stream->time_base, kMilliseconds);
    return Frame{Milliseconds(time), std::move(*picture)};
}

Result<> VideoFile::seek(Milliseconds time) {
    const AVStream& stream = *decoder_->stream;
    const std::int64_t target =
        av_sat_add64(decoder_->start(), av_rescale_q(time.count(), kMilliseconds, stream.time_base));
    const int status = av_seek_frame(decoder_->input.get(), stream.index, target, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(decoder_->codec.get());
    return status < 0 ? ffmpegFailure(status) : Result<>();
}

} // namespace vosa::desktop
