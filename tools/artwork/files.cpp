/*
 * Reads and writes whole files in binary mode, so that text written and read back can be compared
 * byte for byte.
 */
#include "artwork/files.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vosa::artwork {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("could not read " + path.string());
    std::ostringstream text;
    text << file.rdbuf();
    return std::move(text).str();
}

void writeFile(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    // Without the flush, a full disk might only show when the stream closes, where nothing checks
    // it.
    if (!(file << text << std::flush))
        throw std::runtime_error("could not write " + path.string());
}

} // namespace vosa::artwork
