#include "data/files/zip.h"

#include <zip.h>

#include <algorithm>
#include <array>

namespace vosa::data {
namespace {

// An entry is inflated whole, within one call of a package's, where nothing can stop it: this many bytes take about a
// quarter of a second.
constexpr std::size_t kLargestEntry = 64 << 20;

} // namespace

Result<std::shared_ptr<Zip>> Zip::open(const host::Path& path) {
    return path.readAll().and_then(fromBytes);
}

Result<std::shared_ptr<Zip>> Zip::fromBytes(std::string bytes) {
    auto archive = std::make_shared<Zip>();
    archive->bytes_ = std::move(bytes);
    zip_source_t* source = zip_source_buffer_create(archive->bytes_.data(), archive->bytes_.size(), 0, nullptr);
    archive->archive_.reset(zip_open_from_source(source, ZIP_RDONLY, nullptr));
    if (!archive->archive_) {
        zip_source_free(source);
        return failure("Not a zip archive");
    }
    return archive;
}

void Zip::discard(zip* archive) {
    zip_discard(archive);
}

Result<std::vector<std::string>> Zip::list() const {
    std::vector<std::string> names;
    while (const char* name = zip_get_name(archive_.get(), names.size(), ZIP_FL_ENC_RAW))
        names.emplace_back(name);
    if (names.empty())
        return failure("The archive has no entries");
    return names;
}

Result<std::string> Zip::readAll(const std::string& entry) {
    const auto names = list().value_or(std::vector<std::string>());
    const auto index = static_cast<zip_uint64_t>(std::ranges::find(names, entry) - names.begin());
    const CPtr<zip_file_t, zip_fclose> file(zip_fopen_index(archive_.get(), index, 0));
    zip_stat_t claimed;
    if (!file || zip_stat_index(archive_.get(), index, 0, &claimed) != 0)
        return failure("The archive has no entry '{}'", entry);

    // Grown as the bytes come, since the size that an entry claims may be anything.
    std::string content;
    std::array<char, 16384> piece;
    zip_int64_t count = 0;
    while (content.size() <= kLargestEntry && (count = zip_fread(file.get(), piece.data(), piece.size())) > 0)
        content.append(piece.data(), static_cast<std::size_t>(count));
    if (count != 0 || content.size() != claimed.size)
        return failure("Could not read the entry '{}'", entry);
    return content;
}

} // namespace vosa::data
