#pragma once

#include "artwork/svg_template.h"

#include <string>
#include <vector>

namespace vosa::artwork {

struct Picture {
    std::string name; // The asset name, whose ending picks the format.
    std::string svg;  // Complete: it refers to no other file.
};

// Every picture that pictures.json in the sources' folder describes, in its order.
std::vector<Picture> readManifest(const SvgTemplate::Folders& folders);

} // namespace vosa::artwork
