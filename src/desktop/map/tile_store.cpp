/*
 * Serves a map tile from the cache folder while it is fresh, and otherwise asks the server and
 * keeps the reply. A stale tile still stands in when the server gives no usable one. Trimming
 * works on the same folder and goes by the files' write times, which also decide freshness.
 */
#include "desktop/map/tile_store.h"

#include "base/strings.h"
#include "desktop/graphics/pixbuf_bitmaps.h"
#include "desktop/services/fetch.h"
#include "host/file_handle.h"

#include <glib.h>

namespace vosa::desktop {
namespace {

namespace fs = std::filesystem;

constexpr auto kFreshFor = std::chrono::days(14);
constexpr int kLargestTile = 1024;

std::optional<host::Bitmap> decodeTile(std::string_view encoded) {
    return decodePhoto(encoded, {kLargestTile, kLargestTile});
}

bool isFresh(const fs::path& file) {
    std::error_code missing;
    const auto written = fs::last_write_time(file, missing);
    return !missing && fs::file_time_type::clock::now() - written < kFreshFor;
}

std::string addressOf(const std::string& address, std::string_view tile) {
    const auto numbers = split(tile, '/');
    return replaceAll(replaceAll(replaceAll(address, "{z}", numbers[0]), "{x}", numbers[1]), "{y}", numbers[2]);
}

} // namespace

std::optional<host::Bitmap> TileStore::load(const std::string& tile, const std::stop_token& stop) const {
    // The hash of the address keeps the tiles of two servers apart: "3/4/2" is stored as eight hex
    // digits followed by "-3-4-2".
    const fs::path file = cache / fmt::format("{:08x}-{}", g_str_hash(address.c_str()), replaceAll(tile, "/", "-"));
    auto kept = decodeTile(host::readFile(file).value_or(""));
    if (kept && isFresh(file))
        return kept;

    const auto reply = fetch({.url = addressOf(address, tile)}, caBundle, stop);
    auto fetched = reply && reply->status == 200 ? decodeTile(reply->body) : std::nullopt;
    // Nothing is written before the reply has decoded as a picture, so an error page never
    // replaces a kept tile.
    if (!fetched)
        return kept;
    std::error_code ignored;
    fs::create_directories(cache, ignored);
    host::replaceFile(file, reply->body);
    return fetched;
}

void TileStore::trimCache(std::uintmax_t capacity) const {
    std::vector<std::tuple<fs::file_time_type, std::uintmax_t, fs::path>> tiles;
    std::error_code ignored;
    for (const fs::directory_entry& tile : fs::directory_iterator(cache, ignored)) {
        if (tile.is_regular_file(ignored))
            tiles.emplace_back(tile.last_write_time(ignored), tile.file_size(ignored), tile.path());
    }
    std::ranges::sort(tiles, std::greater());

    std::uintmax_t total = 0;
    for (const auto& [written, size, file] : tiles) {
        // The files come newest first, and the total goes on counting removed ones. With a
        // capacity of 100 and sizes 60, 50 and 10, the second brings it to 110 and goes, and so
        // does the third at 120.
        if ((total += size) > capacity)
            fs::remove(file, ignored);
    }
}

} // namespace vosa::desktop
