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

// The body of a page or of a piece of one, read as forgivingly as a browser does. What is nested very deep is left out,
// and its text kept.
HtmlNode parseHtml(std::string_view html);

// The page without the tags that would open elements deeper than `depth`, in time that follows its length. The tree
// that a parser builds of the rest is at most a few times as deep.
std::string boundNesting(std::string_view page, std::size_t depth);

} // namespace vosa::host
