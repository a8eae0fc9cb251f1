#pragma once

#include "base/result.h"
#include "base/time.h"

#include <stop_token>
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

// What a page from outside may cost to read.
struct PageBounds {
    std::size_t largest = 16 << 20; // bytes
    Milliseconds time = 2s;
};

// The body of a page from the web, read as forgivingly as a browser does. What is nested very deep is left out, and its
// text kept. Any thread may call it.
//
// No page can crash the app or hold it: one that is not short is parsed in a process of its own, which is killed once
// the time is up or the stop is requested. A page that is too large, or too slow to read, gives a message instead.
Result<HtmlNode> parsePage(std::string_view html, const PageBounds& bounds = {}, const std::stop_token& stop = {});

// The same for the app's own texts. One that cannot be read within the bounds gives an empty body.
HtmlNode parseHtml(std::string_view html);

// The page without the tags that would open elements deeper than `depth`, in time that follows its length. It keeps
// the parser's tree of an ordinary page shallow, but its model of the parser is not exact: parsePage does not rely
// on it.
std::string boundNesting(std::string_view page, std::size_t depth);

} // namespace vosa::host
