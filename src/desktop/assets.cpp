/*
 * Serves named assets as files under one folder, with one name redirected to a certificate bundle
 * that may lie elsewhere. The constructor settles which bundle that is, and locate() turns a name
 * into a path for both resourceExists() and resourceOpen(). An opened asset owns its stream, so it
 * can be read without going back to Assets.
 */
#include "desktop/assets.h"

#include "host/filesystem_utils.h"

#include <fstream>

namespace vosa::desktop {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCaBundleAsset = "ca-bundle.crt";
constexpr std::array kSystemBundles{"/etc/ssl/certs/ca-certificates.crt", "/etc/pki/tls/certs/ca-bundle.crt",
                                    "/etc/ssl/ca-bundle.pem", "/etc/ssl/cert.pem"};

bool isFile(const fs::path& path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

// Earlier paths are preferred. With none of them present the first is still returned, so the
// result is never empty and the failure shows when the file is opened.
fs::path systemBundle() {
    const auto found = std::ranges::find_if(kSystemBundles, isFile);
    return found != kSystemBundles.end() ? *found : kSystemBundles.front();
}

class OpenAsset final : public host::ResourceHandle {
public:
    OpenAsset(std::ifstream stream, std::size_t size) : stream_(std::move(stream)), size_(size) {}

    std::size_t size() const override { return size_; }

    // Continues where the last read stopped: of 10 bytes, read(8) gives 8, the next read(8) gives
    // 2, and a further one gives an empty string. Running past the end sets eof and fail but not
    // bad, so it is no failure.
    Result<std::string> read(std::size_t count) override {
        std::string bytes(std::min(count, size_), '\0');
        stream_.read(bytes.data(), std::ssize(bytes));
        if (stream_.bad())
            return failure("Error while reading file");
        bytes.resize(stream_.gcount());
        return bytes;
    }

private:
    std::ifstream stream_;
    std::size_t size_;
};

} // namespace

Assets::Assets(fs::path folder, fs::path caBundle)
    : folder_(std::move(folder)), caBundle_(caBundle.empty() ? systemBundle() : std::move(caBundle)) {}

std::unique_ptr<host::ResourceHandle> Assets::resourceOpen(const std::string& name) const {
    const fs::path path = locate(name);
    std::error_code error;
    const auto size = fs::file_size(path, error);
    std::ifstream stream(path, std::ios::binary);
    return !error && stream ? std::make_unique<OpenAsset>(std::move(stream), size) : nullptr;
}

bool Assets::resourceExists(const std::string& name) const {
    return isFile(locate(name));
}

fs::path Assets::locate(const std::string& name) const {
    return name == kCaBundleAsset ? caBundle_ : fs::path(host::filesystem_utils::join(folder_.string(), name));
}

} // namespace vosa::desktop
