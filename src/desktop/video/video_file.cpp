/*
 * Opens a video through a module that is loaded at run time, and turns the module's plain types
 * into the app's own results, times and bitmaps. The first opening looks for the library in one
 * place after another and keeps either its entry point or the reasons for failing; later ones
 * reuse that outcome. The decoder it makes is owned by the VideoFile, which passes its calls on to
 * it.
 */
#include "desktop/video/video_file.h"

#include "desktop/video/module/video_codec.h"

#include <dlfcn.h>

#include <mutex>

namespace vosa::desktop {
namespace {

constexpr const char* kModuleName = "libvosa-video.so";

// Beside the program, or else where the build made it.
std::vector<std::filesystem::path> modulePlaces() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    std::vector<std::filesystem::path> places;
    if (!error)
        places.push_back(program.parent_path() / kModuleName);
    places.emplace_back(VOSA_VIDEO_MODULE);
    return places;
}

// Loaded by the first video that is opened, on whichever thread opens it, and kept for as long as the process lives.
Result<codec::Open> opener() {
    static std::once_flag once;
    static Result<codec::Open> loaded = failure("The video module was not looked for");
    std::call_once(once, [] {
        std::string reasons;
        for (const auto& place : modulePlaces()) {
            // RTLD_NOW makes a missing function fail here rather than in the middle of decoding.
            if (void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL)) {
                if (void* open = dlsym(module, codec::kOpen)) {
                    loaded = reinterpret_cast<codec::Open>(open);
                    return;
                }
            }
            // dlerror tells of whichever call failed last, dlopen or dlsym, so a library without
            // the entry point is reported too, and the next place is tried.
            reasons += fmt::format("; {}", dlerror());
        }
        loaded = failure("The video module cannot be loaded{}", reasons);
    });
    return loaded;
}

} // namespace

VideoFile::VideoFile(std::unique_ptr<codec::Decoder> decoder) : decoder_(std::move(decoder)) {}
// Defaulted here, where the decoder's type is complete; the header only declares it.
VideoFile::VideoFile(VideoFile&&) noexcept = default;
VideoFile& VideoFile::operator=(VideoFile&&) noexcept = default;
VideoFile::~VideoFile() = default;

Result<VideoFile> VideoFile::open(const Source& source, std::stop_token stop) {
    const auto open = opener();
    if (!open)
        return failure(open);
    std::string error;
    std::unique_ptr<codec::Decoder> decoder(
        (*open)({.location = source.location, .caBundle = source.caBundle, .isStream = source.isStream()},
                std::move(stop), error));
    if (!decoder)
        return failure("{}", error);
    return VideoFile(std::move(decoder));
}

Milliseconds VideoFile::length() const {
    return Milliseconds(decoder_->length());
}

Result<std::optional<VideoFile::Frame>> VideoFile::nextFrame() {
    std::optional<host::Bitmap> picture;
    const codec::Canvas canvas = [&picture](int width, int height) -> std::uint8_t* {
        auto made = host::Bitmap::newWithSize(width, height);
        // If no bitmap can be made, the decoder gets null and reports a failure, so picture holds
        // a value whenever Step::picture comes back.
        picture = made ? std::optional(std::move(*made)) : std::nullopt;
        return picture ? picture->bytes().data() : nullptr;
    };
    std::int64_t time = 0;
    std::string error;
    switch (decoder_->next(canvas, time, error)) {
    case codec::Step::picture: return Frame{Milliseconds(time), std::move(*picture)};
    case codec::Step::end: return std::nullopt;
    case codec::Step::failed: break;
    }
    return failure("{}", error);
}

Result<> VideoFile::seek(Milliseconds time) {
    std::string error;
    return decoder_->seek(time.count(), error) ? Result<>() : failure("{}", error);
}

} // namespace vosa::desktop
