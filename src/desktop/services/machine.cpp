#include "desktop/services/machine.h"

#include "base/c_ptr.h"
#include "base/strings.h"
#include "host/file_handle.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

// Not all of its declarations say so themselves.
extern "C" {
#include <alsa/asoundlib.h>
}

namespace vosa::desktop {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCacheTag = "Signature: 8a477f597d28d172789f06886806bc55\n";

std::string firstWord(const fs::path& file) {
    std::string word;
    std::ifstream(file) >> word;
    return word;
}

std::optional<int> levelOf(snd_mixer_elem_t* control) {
    long lowest = 0;
    long highest = 0;
    long volume = 0;
    int audible = 1;
    snd_mixer_selem_get_playback_volume_range(control, &lowest, &highest);
    snd_mixer_selem_get_playback_switch(control, SND_MIXER_SCHN_MONO, &audible);
    if (highest <= lowest || snd_mixer_selem_get_playback_volume(control, SND_MIXER_SCHN_MONO, &volume) != 0)
        return std::nullopt;
    return audible ? std::clamp<int>(std::lround(100.0 * (volume - lowest) / (highest - lowest)), 0, 100) : 0;
}

std::int32_t capped(std::size_t bytes) {
    return static_cast<std::int32_t>(std::min<std::size_t>(bytes, INT32_MAX));
}

} // namespace

std::optional<int> batteryLevel() {
    std::error_code none;
    for (const fs::path& supply : fs::directory_iterator("/sys/class/power_supply", none)) {
        // A cordless mouse has a battery too, with the scope "Device".
        if (firstWord(supply / "type") != "Battery" || firstWord(supply / "scope") == "Device")
            continue;
        if (const auto level = parseNumber(firstWord(supply / "capacity")))
            return static_cast<int>(std::clamp(*level, 0.0, 100.0));
    }
    return std::nullopt;
}

std::optional<int> volumeLevel() {
    // Without a sound card ALSA would say so on standard error each time.
    snd_lib_error_set_local([](const char*, int, const char*, int, const char*, va_list) {});

    snd_mixer_t* opened = nullptr;
    if (snd_mixer_open(&opened, 0) != 0)
        return std::nullopt;
    const CPtr<snd_mixer_t, snd_mixer_close> mixer(opened);
    if (snd_mixer_attach(opened, "default") != 0 || snd_mixer_selem_register(opened, nullptr, nullptr) != 0 ||
        snd_mixer_load(opened) != 0)
        return std::nullopt;
    for (auto* control = snd_mixer_first_elem(opened); control; control = snd_mixer_elem_next(control)) {
        if (std::string_view(snd_mixer_selem_get_name(control)) == "Master")
            return levelOf(control);
    }
    return std::nullopt;
}

host::HeapFigures ProcessHeap::measure() const {
    const auto heap = mallinfo2();
    const std::int32_t allocated = capped(heap.uordblks + heap.hblkhd);
    const std::int32_t size = capped(heap.arena + heap.hblkhd);
    return {allocated, size, allocated, size, capped(sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGESIZE))};
}

bool BackupTags::excludeDirectoryFromBackup(const std::string& fullpath, bool exclude) {
    const fs::path tag = fs::path(fullpath) / "CACHEDIR.TAG";
    if (exclude)
        return host::replaceFile(tag, kCacheTag).has_value();
    std::error_code error;
    fs::remove(tag, error);
    return !error;
}

} // namespace vosa::desktop
