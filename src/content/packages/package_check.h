#pragma once

#include "data/files/zip.h"

#include <string_view>

namespace vosa::content {

// 32 hexadecimal digits, of either case.
bool isDigest(std::string_view text);

// A package is stored under the digest of its own bytes: 32 hexadecimal digits, then ".zip".
bool isPackageName(std::string_view name);

// The MD5 digest of the bytes, in 32 lower-case hexadecimal digits.
std::string md5Hex(std::string_view bytes);

// Whether the bytes may be stored, or opened, under that name: the name has the package form and its digits are the
// digest of the bytes, letter case aside.
Result<> checkPackage(std::string_view name, std::string_view bytes);

// Reads a stored package, checks it, and opens the archive from the very bytes that were checked, so that a file that
// changes in between cannot slip past.
Result<std::shared_ptr<data::Zip>> openPackage(const host::Path& path);

} // namespace vosa::content
