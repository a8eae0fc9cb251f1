#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace vosa::artwork {

using Values = std::map<std::string, std::string, std::less<>>;

// Fills the {{placeholders}} of a source for one picture. resources/README.md lists their forms.
class SvgTemplate {
public:
    struct Folders {
        std::filesystem::path sources;
        std::filesystem::path glyphs;
    };

    SvgTemplate(Folders folders, Values values);

    std::string fill(std::string text) const;

private:
    std::string resolve(std::string_view placeholder) const;
    const std::string& value(std::string_view name) const;
    std::string glyph(const std::string& name) const;
    std::string tween(const std::string& arguments) const;

    Folders folders_;
    Values values_;
};

} // namespace vosa::artwork
