#include "gateway/state_folder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vosa::gateway {

namespace fs = std::filesystem;

StateFolder::StateFolder(fs::path path) : path_(std::move(path)), temporary_(path_.empty()) {
    if (!temporary_) {
        fs::create_directories(path_);
        return;
    }
    std::string name = fs::temp_directory_path() / "vosa-gateway-XXXXXX";
    if (!mkdtemp(name.data()))
        throw std::runtime_error("Could not make a temporary folder");
    path_ = name;
}

StateFolder::~StateFolder() {
    std::error_code ignored;
    if (temporary_)
        fs::remove_all(path_, ignored);
}

void StateFolder::write(std::string_view name, std::string_view content) const {
    const fs::path draft = file(name) += ".new";
    std::ofstream stream(draft, std::ios::binary);
    fs::permissions(draft, fs::perms::owner_read | fs::perms::owner_write);
    stream << content;
    stream.close();
    if (!stream)
        throw std::runtime_error("Could not write " + draft.string());
    fs::rename(draft, file(name));
}

std::optional<std::string> readFile(const fs::path& path) {
    const std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::ostringstream content;
    content << stream.rdbuf();
    return content.str();
}

} // namespace vosa::gateway
