/*
 * Opens zip archives from bytes in memory, lists and inflates their entries, and writes entries
 * out to files. Both ways of opening end in fromBytes, which checks the claimed count of entries
 * before the library parses anything, and keeps the bytes beside the handle that reads them.
 * Copying an entry goes through readAll, so the limit on one entry holds there as well as the
 * limits on copies. The files listed in copies_ last as long as the archive.
 */
#include "data/files/zip.h"

#include "base/rates.h"
#include "base/resource_account.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace vosa::data {
namespace {

using rates::kLargestArchiveEntry;
using rates::kMostArchiveCopiedBytes;
using rates::kMostArchiveCopies;
using rates::kMostArchiveEntries;

// Starts at the last byte, so the bytes 34 12 give 0x1234. Nothing is checked here: the caller
// must know that at + length lies within the bytes.
std::uint64_t littleEndian(std::string_view bytes, std::size_t at, int length) {
    std::uint64_t value = 0;
    for (int i = length; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// The count of entries that the archive's end record claims, from its 64-bit form where it has one; none where no
// end record is found, which the library then refuses.
std::optional<std::uint64_t> claimedEntries(std::string_view bytes) {
    constexpr std::size_t kEndRecord = 22;
    constexpr std::size_t kLongestComment = 0xFFFF;
    if (bytes.size() < kEndRecord)
        return std::nullopt;
    // A comment of up to 65535 bytes may follow the record, so the search goes back from the last
    // place where the record fits. With 100 bytes, at runs from 78 down to 0.
    const std::size_t lowest = bytes.size() - kEndRecord - std::min(bytes.size() - kEndRecord, kLongestComment);
    for (std::size_t at = bytes.size() - kEndRecord + 1; at-- > lowest;) {
        if (bytes.compare(at, 4, "PK\5\6") != 0)
            continue;
        const std::uint64_t count = littleEndian(bytes, at + 10, 2);
        // The 64-bit end record's locator lies just before the end record.
        constexpr std::size_t kLocator = 20;
        // A 16-bit count of 0xFFFF says that the real one is in the 64-bit record. Without a
        // locator it is taken as it stands, as 65535 entries.
        if (count != 0xFFFF || at < kLocator || bytes.compare(at - kLocator, 4, "PK\6\7") != 0)
            return count;
        const std::uint64_t record = littleEndian(bytes, at - kLocator + 8, 8);
        // The offset comes from the file and may be anything. The size is at least 42 here, 20 for
        // the locator and 22 for the end record, so the subtraction cannot wrap, and the bound
        // leaves room for the 8 bytes read at record + 32.
        if (record > bytes.size() - 40 || bytes.compare(record, 4, "PK\6\6") != 0)
            return count;
        return littleEndian(bytes, record + 32, 8);
    }
    return std::nullopt;
}

} // namespace

Result<std::shared_ptr<Zip>> Zip::open(const host::Path& path) {
    return path.readAll().and_then(fromBytes);
}

Result<std::shared_ptr<Zip>> Zip::fromBytes(std::string bytes) {
    if (claimedEntries(bytes).value_or(0) > kMostArchiveEntries)
        return failure("The archive holds more than {} entries", kMostArchiveEntries);
    auto archive = std::make_shared<Zip>();
    archive->bytes_ = std::move(bytes);
    // The 0 leaves the buffer to bytes_, which must therefore be filled first and not change
    // afterwards. Members go in reverse order, so archive_ is closed before bytes_ is freed.
    zip_source_t* source = zip_source_buffer_create(archive->bytes_.data(), archive->bytes_.size(), 0, nullptr);
    archive->archive_.reset(zip_open_from_source(source, ZIP_RDONLY, nullptr));
    if (!archive->archive_) {
        // Only a successful open takes over the source.
        zip_source_free(source);
        return failure("Not a zip archive");
    }
    return archive;
}

Zip::~Zip() {
    for (const Copy& copy : copies_)
        (void)copy.file.removeFile();
}

Result<host::Path> Zip::copyEntry(const std::string& entry, const host::Path& target) {
    std::size_t copied = 0;
    for (const Copy& copy : copies_) {
        // A repeated request is answered before the limits are looked at, but only while the file
        // is still there.
        if (copy.entry == entry && copy.file == target && target.exists())
            return target;
        copied += copy.bytes;
    }
    if (copies_.size() >= kMostArchiveCopies)
        return failure("The archive has made {} copies, as many as it may", kMostArchiveCopies);
    auto content = readAll(entry);
    if (!content)
        return failure(content);
    // The inner min keeps the subtraction from wrapping: once the copies have reached the limit,
    // only an empty entry still fits. A file about to be overwritten still counts with its old
    // size.
    if (content->size() > kMostArchiveCopiedBytes - std::min(kMostArchiveCopiedBytes, copied))
        return failure("The copies of the archive's entries would take more than {} bytes", kMostArchiveCopiedBytes);
    if (const auto written = target.writeAll(*content); !written)
        return failure(written);
    // A file written again for another entry is removed once, and counts as the latest.
    std::erase_if(copies_, [&](const Copy& copy) { return copy.file == target; });
    copies_.push_back({entry, target, content->size()});
    return target;
}

void Zip::discard(zip* archive) {
    zip_discard(archive);
}

Result<std::vector<std::string>> Zip::list() const {
    std::vector<std::string> names;
    // The count of names so far is the next index, and the library gives null past the end. Raw
    // names match the lookup in readAll, so a listed name can be passed back unchanged.
    while (const char* name = zip_get_name(archive_.get(), names.size(), ZIP_FL_ENC_RAW))
        names.emplace_back(name);
    if (names.empty())
        return failure("The archive has no entries");
    return names;
}

// Inflating spends by the bytes that it makes, whether the entry then proves sound or not.
Result<std::string> Zip::readAll(const std::string& entry) {
    const zip_int64_t found = zip_name_locate(archive_.get(), entry.c_str(), ZIP_FL_ENC_RAW);
    const auto index = static_cast<zip_uint64_t>(found);
    const CPtr<zip_file_t, zip_fclose> file(found < 0 ? nullptr : zip_fopen_index(archive_.get(), index, 0));
    zip_stat_t claimed;
    // For a name that was not found, index is a meaningless cast of a negative number; file is
    // null then, and the test ends before index is used.
    if (!file || zip_stat_index(archive_.get(), index, 0, &claimed) != 0)
        return failure("The archive has no entry '{}'", entry);

    ResourceAccount::SizedWork work;
    // Grown as the bytes come, since the size that an entry claims may be anything.
    std::string content;
    std::array<char, 16384> piece;
    zip_int64_t count = 0;
    // The content may pass the limit by at most one piece. The loop then ends with count still
    // positive, which the check below turns into a failure, as it does a negative count from a
    // read error.
    while (content.size() <= kLargestArchiveEntry && (count = zip_fread(file.get(), piece.data(), piece.size())) > 0)
        content.append(piece.data(), static_cast<std::size_t>(count));
    work.made(content.size());
    if (count != 0 || content.size() != claimed.size)
        return failure("Could not read the entry '{}'", entry);
    return content;
}

} // namespace vosa::data
