#pragma once

#include "base/geometry.h"
#include "host/hand_over.h"

#include <filesystem>
#include <optional>
#include <variant>

namespace vosa::desktop {

// The settings of one run; `vosa --help` tells what each is for. An empty one means that there is no such thing.
struct Options {
    std::string program = "main";
    std::filesystem::path documents;
    std::filesystem::path resources;
    std::filesystem::path caBundle;
    PixelSize screen{480, 854};
    host::Deployment deployment;

    std::string pushAddress;
    std::string tileAddress;
    std::string tileAttribution;
    std::string position;
    std::filesystem::path positionFile;
    std::filesystem::path photos;
    std::filesystem::path contacts;
    std::string opener = "xdg-open";
    bool ableToCall = false;

    std::string openedByPush;
    bool restored = false;
};

// What the program prints in place of running, and how it then ends.
struct Farewell {
    int status = 0;
    std::string text;
};

// Reads the command line, and under it the config file.
std::variant<Options, Farewell> parseOptions(int argc, const char* const* argv);

} // namespace vosa::desktop
