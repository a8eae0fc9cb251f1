/*
 * Parses pictures.json and walks its nested entries into a flat list of pictures. An entry's plain
 * values pass down to its children, which may override them, and at a leaf they fill the templates
 * for the name and the SVG.
 */
#include "artwork/manifest.h"

#include "artwork/files.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace vosa::artwork {
namespace {

using nlohmann::json;

// Walks the tree of entries. Each hands its values down, and each leaf is a picture.
class ManifestReader {
public:
    // Both are kept as references, so the folders and the parsed manifest must outlive the reader.
    ManifestReader(const SvgTemplate::Folders& folders, const json& lists) : folders_(folders), lists_(lists) {}

    // The values come as a copy, so what one child sets does not reach its siblings.
    void read(const json& entry, Values values) {
        for (const auto& [key, value] : entry.items()) {
            // Arrays and objects are structure, not values. Strings lose their quotes, and a
            // number such as 3 becomes "3".
            if (value.is_primitive())
                values[key] = value.is_string() ? value.get<std::string>() : value.dump();
        }

        if (const auto each = entry.find("each"); each != entry.end()) {
            // A string names one of the shared lists, and anything else is the list itself.
            for (const json& child : each->is_string() ? lists_.at(each->get<std::string>()) : *each)
                read(child, values);
            return;
        }
        // The count is read from the leaf alone, not inherited. Without it there is one picture
        // with frame 1, and 3 gives frames 1 to 3.
        for (int frame = 1; frame <= entry.value("frames", 1); ++frame) {
            values["frame"] = std::to_string(frame);
            add(SvgTemplate(folders_, values));
        }
    }

    std::vector<Picture> take() { return std::move(pictures_); }

private:
    void add(const SvgTemplate& source) {
        const std::string name = source.fill("{{name}}");
        // Two pictures of one name would share an output file. Several frames whose name does not
        // use {{frame}} end here too.
        if (std::ranges::count(pictures_, name, &Picture::name) > 0)
            throw std::runtime_error(fmt::format("{}: described twice", name));
        try {
            // The inner {{source}} is filled first and gives the file to include, whose own
            // placeholders are then filled as well.
            pictures_.push_back({.name = name, .svg = source.fill("{{include:{{source}}}}")});
        } catch (const std::exception& error) {
            throw std::runtime_error(fmt::format("{}: {}", name, error.what()));
        }
    }

    const SvgTemplate::Folders& folders_;
    const json& lists_;
    std::vector<Picture> pictures_;
};

} // namespace

std::vector<Picture> readManifest(const SvgTemplate::Folders& folders) {
    const json manifest = json::parse(readFile(folders.sources / "pictures.json"));
    ManifestReader reader(folders, manifest.at("lists"));
    // The root is an entry like the others, so its plain values reach every picture.
    reader.read(manifest, {});
    return reader.take();
}

} // namespace vosa::artwork
