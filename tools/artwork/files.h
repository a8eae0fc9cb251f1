#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Whole files as text. Like everything in this tool, these throw when they fail.
namespace vosa::artwork {

std::string readFile(const std::filesystem::path& path);

// Makes the file's folder too.
void writeFile(const std::filesystem::path& path, std::string_view text);

} // namespace vosa::artwork
