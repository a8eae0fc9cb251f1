#pragma once

#include "host/bitmap.h"

#include <mutex>
#include <thread>

namespace vosa::scene {

// Reads and decodes pictures of the assets on a thread of its own, one after another in the order given, so that the
// app thread has only to upload each when it is wanted. It is made, asked and dropped on the app thread, and its
// thread stops with it.
class AssetDecoder {
public:
    explicit AssetDecoder(const std::vector<std::string>& assets);
    AssetDecoder(const AssetDecoder&) = delete;
    AssetDecoder& operator=(const AssetDecoder&) = delete;
    ~AssetDecoder() = default;

    // The picture of the asset at that place once it has been decoded, and then never again: nothing while it is on
    // its way, and a failure when the asset cannot be read or is no picture.
    std::optional<Result<host::Bitmap>> take(std::size_t index);

private:
    void decode(const std::vector<host::Path>& assets, const host::BitmapFunctions& bitmaps, std::stop_token stop);

    std::mutex mutex_;
    std::vector<std::optional<Result<host::Bitmap>>> decoded_;
    std::jthread worker_; // last, so that it stops first
};

} // namespace vosa::scene
