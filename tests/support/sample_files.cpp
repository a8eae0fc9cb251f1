/*
 * Makes small files for tests and returns them as bytes. The archives and the clip are written by
 * their libraries to a `TempFolder`, closed, and read back before the folder goes. The clip is put
 * together from `plainPicture` and `pngOf`, one picture for each colour, and so needs the running
 * host that `pngOf` uses for encoding.
 */
#include "support/sample_files.h"

#include "base/c_ptr.h"
#include "host/runtime.h"
#include "support/temp_folder.h"

#include <zip.h>

extern "C" {
#include <libavformat/avformat.h>
}

namespace vosa::test {
namespace {

// Used for both the stream's declared size and the pictures in it, which have to agree.
constexpr int kClipSide = 16;

} // namespace

std::string archiveOf(std::initializer_list<std::pair<const char*, std::string_view>> entries) {
    const TempFolder folder;
    zip_t* archive = zip_open((folder / "made.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    for (const auto& [name, content] : entries) {
        // The last 0 of the source means that libzip neither copies nor frees the content. It is
        // read in `zip_close`, so the caller's bytes must last until then.
        const auto index =
            zip_file_add(archive, name, zip_source_buffer(archive, content.data(), content.size(), 0), 0);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    // The archive is written only now, so reading it has to come after.
    zip_close(archive);
    return folder.read("made.zip");
}

std::string crowdedArchive(std::string_view script, int count) {
    const TempFolder folder;
    zip_t* archive = zip_open((folder / "made.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    zip_file_add(archive, "main.lua", zip_source_buffer(archive, script.data(), script.size(), 0), 0);
    // Starts at 1 because main.lua is counted: a `count` of 4 adds "1", "2" and "3". A count of 1
    // or less still gives main.lua.
    for (int i = 1; i < count; ++i)
        zip_file_add(archive, std::to_string(i).c_str(), zip_source_buffer(archive, "", 0, 0), 0);
    zip_close(archive);
    return folder.read("made.zip");
}

host::Bitmap plainPicture(PixelSize size, host::Rgba color) {
    auto picture = host::Bitmap::newWithSize(size.width, size.height).value();
    picture.clear(color);
    return picture;
}

std::string pngOf(const host::Bitmap& picture) {
    return host::services().bitmaps.encode(picture, host::ImageFormat::png).value();
}

// Its frames are PNGs, which saves having an encoder.
std::string videoClip() {
    const TempFolder folder;
    AVFormatContext* output = nullptr;
    avformat_alloc_output_context2(&output, nullptr, "mov", nullptr);
    // Frees the context on the way out, also when the throw below is taken.
    const CPtr<AVFormatContext, avformat_free_context> owner(output);
    AVStream* stream = avformat_new_stream(output, nullptr);
    // Only a wish: the muxer may choose another time base when it writes the header, which is why
    // the packets are rescaled below.
    stream->time_base = {1, 1};
    stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    stream->codecpar->codec_id = AV_CODEC_ID_PNG;
    stream->codecpar->width = stream->codecpar->height = kClipSide;
    if (avio_open(&output->pb, (folder / "clip.mov").c_str(), AVIO_FLAG_WRITE) < 0 ||
        avformat_write_header(output, nullptr) < 0)
        throw std::runtime_error("The clip cannot be written");

    for (std::int64_t second = 0; const host::Rgba color : kClipColors) {
        // The packet only points to these bytes, so the string has to last until the frame is
        // written.
        std::string png = pngOf(plainPicture({kClipSide, kClipSide}, color));
        // Initializers run in order, so `pts` takes the second before `dts` takes it and moves it
        // on: the packets get 0 and 0, 1 and 1, 2 and 2.
        AVPacket packet{.pts = second,
                        .dts = second++,
                        .data = reinterpret_cast<std::uint8_t*>(png.data()),
                        .size = static_cast<int>(png.size()),
                        .flags = AV_PKT_FLAG_KEY,
                        .duration = 1};
        // If the muxer settled on 1/1000, for instance, second 2 becomes 2000 and the duration
        // 1000.
        av_packet_rescale_ts(&packet, {1, 1}, stream->time_base);
        av_write_frame(output, &packet);
    }
    // Completes the file with its index. The close after it flushes what is buffered, without
    // which the read could miss the end.
    av_write_trailer(output);
    avio_closep(&output->pb);
    return folder.read("clip.mov");
}

} // namespace vosa::test
