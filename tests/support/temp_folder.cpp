/*
 * Gives a test a folder of its own under the system's temporary one, and removes it with its
 * contents at the end.
 */
#include "support/temp_folder.h"

#include "host/file_handle.h"

#include <fstream>

namespace vosa::test {

TempFolder::TempFolder() {
    std::string name = std::filesystem::temp_directory_path() / "vosa-test-XXXXXX";
    // Replaces the X's inside `name`, which then holds the real path.
    if (!mkdtemp(name.data()))
        throw std::runtime_error("Could not make a temporary folder");
    path_ = name;
}

TempFolder::~TempFolder() {
    // Keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempFolder::write(const std::string& name, std::string_view content) const {
    const std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

std::string TempFolder::read(const std::string& name) const {
    return host::readFile(path_ / name).value_or("");
}

} // namespace vosa::test
