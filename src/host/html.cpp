#include "host/html.h"

#include "base/scope_exit.h"

#include <gumbo.h>

namespace vosa::host {
namespace {

// What is nested deeper is left out before the parser sees it, so that no page can use up the stack or hold the parser
// for long.
constexpr int kMaxDepth = 200;

std::span<const GumboNode* const> childrenOf(const GumboNode& element) {
    const GumboVector& children = element.v.element.children;
    return {reinterpret_cast<const GumboNode* const*>(children.data), children.length};
}

HtmlNode convert(const GumboNode& element, int depth) {
    const GumboTag tag = element.v.element.tag;
    HtmlNode node{.tag = tag == GUMBO_TAG_UNKNOWN ? "?" : gumbo_normalized_tagname(tag)};
    for (const GumboNode* child : childrenOf(element)) {
        if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE)
            node.children.push_back({.text = child->v.text.text});
        else if (child->type == GUMBO_NODE_ELEMENT && depth < kMaxDepth)
            node.children.push_back(convert(*child, depth + 1));
    }
    return node;
}

} // namespace

std::string HtmlNode::allText() const {
    std::string all = text;
    for (const HtmlNode& child : children)
        all += child.allText();
    return all;
}

HtmlNode parseHtml(std::string_view html) {
    // Before the body has begun, the parser drops white space.
    const std::string page = "<body>" + boundNesting(html, kMaxDepth);
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    GumboOutput* output = gumbo_parse_with_options(&options, page.data(), page.size());
    const ScopeExit release([&] { gumbo_destroy_output(&options, output); });

    for (const GumboNode* child : childrenOf(*output->root)) {
        if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_BODY)
            return convert(*child, 0);
    }
    return {.tag = "body"};
}

} // namespace vosa::host
