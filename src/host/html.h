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
    std::string_view tag; // in lower case, as long-lived as a literal; "?" for one that HTML does not have
    std::string text;
    std::vector<HtmlNode> children;

    bool isText() const { return tag.empty(); }
    std::string allText() const;
};

// What a page from outside may cost to read: of the processor's time, what is given for any page and what for each
// megabyte of it. An ordinary page of 15 MB was measured to take about 180 ms a megabyte.
struct PageBounds {
    std::size_t largest = 16 << 20; // bytes
    Milliseconds time = 1s;
    Milliseconds timePerMegabyte = 400ms;

    Milliseconds timeFor(std::size_t bytes) const {
        return time + Milliseconds(timePerMegabyte.count() * static_cast<Milliseconds::rep>(bytes) / (1 << 20));
    }
};

// The body of a page from the web, read as forgivingly as a browser does. What is nested deeper than 200 elements is
// left out, and its text kept. Any thread may call it.
//
// No page can crash the app or hold it: the parser's failed assertions are caught, and a page that is not short is
// parsed in a process of its own, which is killed once its time is up or the stop is requested. A page that is too
// large, too slow to read or that the parser gives up on gives a message instead.
Result<HtmlNode> parsePage(std::string_view html, const PageBounds& bounds = {}, const std::stop_token& stop = {});

// The same for rich texts and markup, on the thread that asks, which never waits for another process. One that
// cannot be read gives an empty body. It takes a few milliseconds for each 16 KB at most.
HtmlNode parseHtml(std::string_view html);

// How deep the parser's tree of a page may grow before the page is rewritten: far deeper than what the app keeps of
// it, so that the rewriting leaves alone every page whose tree the app keeps whole.
inline constexpr std::size_t kRewrittenDepth = 1000;

// The page without the tags that would open elements deeper than `depth`, in time that follows its length. It keeps
// the parser's tree of any page from growing far deeper, and its model of the parser follows what the parser closes
// of its own accord closely enough that it leaves every page alone whose tree is a fraction of that deep.
std::string boundNesting(std::string_view page, std::size_t depth);

} // namespace vosa::host
