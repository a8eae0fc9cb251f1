#pragma once

#include "host/bitmap.h"

#include <memory>
#include <variant>

namespace vosa::scene {

class Texture;

// Where a picture comes from: an asset's name, a file, or a bitmap that lives until the picture is loaded.
class ImageSource {
public:
    // What it says in the log: how the two failures begin, what a missing picture is called there, and the labels of
    // the GL checks once the bitmap is found and once its texture is made.
    struct Complaints {
        std::string_view notLoaded = "ERROR: image could not be loaded: ";
        std::string_view tooLarge = "ERROR: image bitmap larger than allowed: "; // empty: no size is too large
        std::string_view missing;                                                // empty: the source's name
        std::string_view found = "image 2";
        std::string_view uploaded = "image 3";
    };

    struct Loaded {
        std::shared_ptr<Texture> texture; // null when the picture cannot be shown
        std::string identifier;
    };

    ImageSource(const char* asset) : source_(std::string(asset)) {}
    ImageSource(std::string asset) : source_(std::move(asset)) {}
    ImageSource(host::Path file) : source_(std::move(file)) {}
    ImageSource(const host::Bitmap& bitmap) : source_(&bitmap) {}

    // An asset that some node shows already is not decoded again.
    Loaded load(const Complaints& complaints) const;

    // An asset's texture made of its picture decoded elsewhere, and shared with the nodes that `load` it later, for
    // as long as the caller holds it; one that is shown already is just given. Null for a picture that no node could
    // show.
    std::shared_ptr<Texture> share(const host::Bitmap& decoded) const;

    // What a node made of it is named after: the asset's or the file's name, or "bitmap".
    std::string text() const;

private:
    std::string name() const;
    Result<std::string> encodedBytes() const;
    std::string identify(const host::Bitmap& bitmap) const;
    Loaded upload(const host::Bitmap& bitmap, const Complaints& complaints) const;

    std::variant<std::string, host::Path, const host::Bitmap*> source_;
};

} // namespace vosa::scene
