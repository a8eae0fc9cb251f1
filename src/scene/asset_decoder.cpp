/*
 * Decodes a list of assets on a worker thread into slots of the same order, from which take hands
 * out each result once. Both threads reach the slots under mutex_. The worker looks for a stop
 * request before each picture, so destruction waits for one picture at most.
 */
#include "scene/asset_decoder.h"

#include "host/runtime.h"

namespace vosa::scene {

AssetDecoder::AssetDecoder(const std::vector<std::string>& assets) : decoded_(assets.size()) {
    std::vector<host::Path> paths;
    for (const std::string& asset : assets)
        paths.push_back(host::resources(asset));
    worker_ = std::jthread([this, paths = std::move(paths), &bitmaps = host::services().bitmaps](
                               const std::stop_token& stop) { decode(paths, bitmaps, stop); });
}

void AssetDecoder::decode(const std::vector<host::Path>& assets, const host::BitmapFunctions& bitmaps,
                          std::stop_token stop) {
    for (std::size_t index = 0; index < assets.size() && !stop.stop_requested(); ++index) {
        auto picture = assets[index].readAll().and_then([&](const std::string& encoded) -> Result<host::Bitmap> {
            if (auto decoded = bitmaps.decode(encoded))
                return std::move(*decoded);
            return failure("{} is no picture", assets[index].name());
        });
        // Locked only to store the result, so that take never waits for reading or decoding.
        const std::lock_guard lock(mutex_);
        decoded_[index] = std::move(picture);
    }
}

std::optional<Result<host::Bitmap>> AssetDecoder::take(std::size_t index) {
    const std::lock_guard lock(mutex_);
    // A slot already taken looks like one still undecoded; an index past the list throws.
    return std::exchange(decoded_.at(index), std::nullopt);
}

} // namespace vosa::scene
