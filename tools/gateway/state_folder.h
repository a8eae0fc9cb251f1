// The folder in which the gateway keeps its files. Only its owner can read them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vosa::gateway {

class StateFolder {
public:
    // An empty path makes a temporary folder, which goes with this object.
    explicit StateFolder(std::filesystem::path path);
    StateFolder(const StateFolder&) = delete;
    StateFolder& operator=(const StateFolder&) = delete;
    ~StateFolder();

    bool isTemporary() const { return temporary_; }
    std::filesystem::path file(std::string_view name) const { return path_ / name; }

    // Replaces the file in one step, so that no crash leaves half of it. Throws on failure.
    void write(std::string_view name, std::string_view content) const;

private:
    std::filesystem::path path_;
    bool temporary_;
};

std::optional<std::string> readFile(const std::filesystem::path& path);

} // namespace vosa::gateway
