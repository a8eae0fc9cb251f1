#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vosa::host {

// An element with its children in order, or else a text with its entities decoded.
struct HtmlNode {
    std::string tag; // in lower case; "?" for one that HTML does not have
    std::string text;
    std::vector<HtmlNode> children;

    bool isText() const { return tag.empty(); }
    std::string allText() const;
};

// The body of a page or of a piece of one, read as forgivingly as a browser does.
HtmlNode parseHtml(std::string_view html);

} // namespace vosa::host
