#include "artwork/svg_template.h"

#include "artwork/files.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace vosa::artwork {
namespace {

// Far more than any picture needs: only a value that names itself gets there.
constexpr int kMostPlaceholders = 5000;

} // namespace

SvgTemplate::SvgTemplate(Folders folders, Values values) : folders_(std::move(folders)), values_(std::move(values)) {}

// The innermost placeholder goes first, so one may be part of another, and a value may hold more.
std::string SvgTemplate::fill(std::string text) const {
    for (int count = 0; count < kMostPlaceholders; ++count) {
        const size_t close = text.find("}}");
        if (close == std::string::npos)
            return text;
        const size_t open = text.rfind("{{", close);
        if (open == std::string::npos)
            throw std::runtime_error("a placeholder is closed but never opened");
        text.replace(open, close + 2 - open, resolve(text.substr(open + 2, close - open - 2)));
    }
    throw std::runtime_error("a placeholder contains itself");
}

std::string SvgTemplate::resolve(std::string_view placeholder) const {
    const size_t colon = placeholder.find(':');
    if (colon == std::string_view::npos)
        return value(placeholder);

    const std::string_view kind = placeholder.substr(0, colon);
    const std::string argument(placeholder.substr(colon + 1));
    if (kind == "glyph")
        return glyph(argument);
    if (kind == "include")
        return readFile(folders_.sources / argument);
    if (kind == "tween")
        return tween(argument);
    throw std::runtime_error(fmt::format("there is no kind of placeholder '{}'", kind));
}

const std::string& SvgTemplate::value(std::string_view name) const {
    const auto found = values_.find(name);
    if (found == values_.end())
        throw std::runtime_error(fmt::format("there is no value '{}'", name));
    return found->second;
}

// A glyph's file draws on a grid of 16 units. Its shapes are moved so that their centre is the origin.
std::string SvgTemplate::glyph(const std::string& name) const {
    const std::string svg = readFile(folders_.glyphs / (name + ".svg"));
    const size_t begin = svg.find('>', svg.find("<svg")) + 1;
    return fmt::format(R"svg(<g transform="translate(-8 -8)">{}</g>)svg",
                       svg.substr(begin, svg.rfind("</svg>") - begin));
}

std::string SvgTemplate::tween(const std::string& arguments) const {
    double from = 0, to = 0, firstFrame = 0, lastFrame = 0;
    if (!(std::istringstream(arguments) >> from >> to >> firstFrame >> lastFrame) || lastFrame <= firstFrame)
        throw std::runtime_error(fmt::format("the tween '{}' is not FROM TO FIRST LAST", arguments));
    const double progress = std::clamp((std::stod(value("frame")) - firstFrame) / (lastFrame - firstFrame), 0.0, 1.0);
    return fmt::format("{:.4f}", std::lerp(from, to, 1 - std::pow(1 - progress, 3)));
}

} // namespace vosa::artwork
