#include "content/packages/package_check.h"

#include "base/c_ptr.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>

namespace vosa::content {
namespace {

constexpr std::size_t kDigits = 32;
constexpr std::string_view kPackageEnding = ".zip";

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool isDigest(std::string_view text) {
    return text.size() == kDigits && std::ranges::all_of(text, isHexDigit);
}

bool isPackageName(std::string_view name) {
    return name.size() == kDigits + kPackageEnding.size() && name.ends_with(kPackageEnding) &&
           isDigest(name.substr(0, kDigits));
}

std::string md5Hex(std::string_view bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned size = 0;
    const CPtr<EVP_MD_CTX, EVP_MD_CTX_free> context(EVP_MD_CTX_new());
    const bool done = context && EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) == 1 &&
                      EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) == 1 &&
                      EVP_DigestFinal_ex(context.get(), digest.data(), &size) == 1;
    if (!done)
        return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned i = 0; i < size; ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0xf];
    }
    return text;
}

Result<> checkPackage(std::string_view name, std::string_view bytes) {
    if (!isPackageName(name))
        return failure("'{}' is not the name of a package", name);
    const std::string digest = md5Hex(bytes);
    if (!std::ranges::equal(name.substr(0, kDigits), digest, {}, lower))
        return failure("The package '{}' does not match its digest {}", name, digest);
    return {};
}

Result<std::shared_ptr<data::Zip>> openPackage(const host::Path& path) {
    return path.readAll().and_then([&path](std::string bytes) -> Result<std::shared_ptr<data::Zip>> {
        if (auto checked = checkPackage(path.name(), bytes); !checked)
            return failure(checked);
        return data::Zip::fromBytes(std::move(bytes));
    });
}

} // namespace vosa::content
