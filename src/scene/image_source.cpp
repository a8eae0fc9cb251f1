/*
 * Turns an asset, a file or a caller's bitmap into a texture and a name for the node that shows
 * it. `load` reads the bytes, takes the size from the header, spends for the work, then decodes
 * and uploads; `share` starts from a picture already decoded. Both keep an asset's texture as a
 * weak pointer under its name in GlResources, so it is found again only while something else holds
 * it.
 */
#include "scene/image_source.h"

#include "base/rates.h"
#include "base/resource_account.h"
#include "host/log.h"
#include "scene/asset_source.h"
#include "scene/gl/gl_resources.h"

namespace vosa::scene {
using rates::kLargestPicture;

ImageSource::Loaded ImageSource::load(const Complaints& complaints) const {
    if (const auto* given = std::get_if<const host::Bitmap*>(&source_)) {
        // Uploading takes time in step with the picture's pixels too.
        ResourceAccount::SizedWork work;
        checkGlError(complaints.found);
        work.made((*given)->bytes().size());
        return upload(**given, complaints);
    }

    std::weak_ptr<Texture> unshared;
    // Only an asset read without a zipfile is shared by name. For the rest, `shared` refers to the
    // empty local pointer, so nothing is found and nothing is kept.
    const bool isAsset = std::holds_alternative<std::string>(source_) && !AssetScope::zipfile();
    auto& shared = isAsset ? GlResources::instance().assetTexture(name()) : unshared;
    Loaded loaded{shared.lock(), fmt::format("image({})", name())};
    if (loaded.texture)
        return loaded;

    // Decoding and uploading take time in step with the picture's pixels, which spend by the size that its header
    // claims, before it is decoded, and so is reading the file. A picture larger than a node may show is not decoded.
    ResourceAccount::SizedWork work;
    const bool bounded = !complaints.tooLarge.empty();
    const auto encoded = encodedBytes();
    const auto size = encoded ? host::Bitmap::sizeOf(*encoded) : std::nullopt;
    if (bounded && size && std::max(size->width, size->height) > kLargestPicture) {
        host::logError("{}{}x{}", complaints.tooLarge, size->width, size->height);
        return loaded;
    }
    // Four bytes a pixel once decoded: a 100 x 50 picture spends 20,000 on top of its encoded
    // size.
    if (encoded && size)
        work.made(encoded->size() + std::size_t(size->width) * std::size_t(size->height) * 4);
    const Result<host::Bitmap> bitmap =
        size ? encoded.and_then(host::Bitmap::newFromData) : failure("The picture has no header that can be read");
    checkGlError(complaints.found);
    if (bitmap)
        loaded = upload(*bitmap, complaints);

    else
        host::logError("{}{}", complaints.notLoaded, complaints.missing.empty() ? name() : complaints.missing);
    // After a failure this stores an empty pointer, so the next load of the asset tries again.
    shared = loaded.texture;
    return loaded;
}

// Not for a bitmap source, which has no name to share under. The default complaints keep the size
// limit on.
std::shared_ptr<Texture> ImageSource::share(const host::Bitmap& decoded) const {
    auto& shared = GlResources::instance().assetTexture(name());
    if (auto texture = shared.lock())
        return texture;
    ResourceAccount::SizedWork work;
    work.made(decoded.bytes().size());
    auto texture = upload(decoded, {}).texture;
    shared = texture;
    return texture;
}

// A bitmap source must be ruled out first, as `text` and `identify` do: `std::get` throws for it.
std::string ImageSource::name() const {
    const auto* file = std::get_if<host::Path>(&source_);
    return file ? file->filename() : std::get<std::string>(source_);
}

std::string ImageSource::text() const {
    return std::holds_alternative<const host::Bitmap*>(source_) ? "bitmap" : name();
}

// While a zipfile is set, a file source is also read through `readAsset`, by its filename alone.
Result<std::string> ImageSource::encodedBytes() const {
    if (const auto* file = std::get_if<host::Path>(&source_); file && !AssetScope::zipfile()) {
        // Opening a document that is missing would make its folders.
        if (!file->exists())
            return failure("There is no file {}", file->name());
        return file->readAll();
    }
    return readAsset(name());
}

std::string ImageSource::identify(const host::Bitmap& bitmap) const {
    const std::string size = fmt::format("{}x{}", bitmap.width(), bitmap.height());
    if (std::holds_alternative<const host::Bitmap*>(source_))
        return fmt::format("image(bitmap,{})", size);
    if (AssetScope::zipfile())
        return fmt::format("image(zipfile,{},{})", name(), size);
    if (const auto* file = std::get_if<host::Path>(&source_))
        return fmt::format("image(documents,{},{})", file->name(), size);
    return fmt::format("image({})", name());
}

ImageSource::Loaded ImageSource::upload(const host::Bitmap& bitmap, const Complaints& complaints) const {
    Loaded loaded{.identifier = identify(bitmap)};
    // Checked here too, since a given bitmap and one passed to `share` have not been through the
    // header check in `load`.
    if (!complaints.tooLarge.empty() && std::max(bitmap.width(), bitmap.height()) > kLargestPicture) {
        host::logError("{}{}x{}", complaints.tooLarge, bitmap.width(), bitmap.height());
        return loaded;
    }
    loaded.texture = createTexture(bitmap, loaded.identifier);
    checkGlError(complaints.uploaded);
    return loaded;
}

} // namespace vosa::scene
