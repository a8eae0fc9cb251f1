#include "host/html.h"

#include "base/scope_exit.h"
#include "host/child_process.h"
#include "host/log.h"

#include <gumbo.h>

#include <cstring>

namespace vosa::host {
namespace {

// What is nested deeper is left out of the tree that the app gets.
constexpr int kMaxDepth = 200;

// A page as short as this is parsed here and now: the parser's tree of it is too shallow to use up a thread's stack
// as the parser frees it, and the parser's slowest cases take a few milliseconds of it.
constexpr std::size_t kParsedInPlace = 16 << 10;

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

// Before the body has begun, the parser drops white space.
std::string asBody(std::string_view html) {
    return "<body>" + boundNesting(html, kMaxDepth);
}

// Parses in this process. `release` says whether the parser's tree is freed, which a child that is about to end
// spares itself.
HtmlNode parseHere(const std::string& page, bool release) {
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    GumboOutput* output = gumbo_parse_with_options(&options, page.data(), page.size());
    const ScopeExit destroy([&] {
        if (release)
            gumbo_destroy_output(&options, output);
    });
    for (const GumboNode* child : childrenOf(*output->root)) {
        if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_BODY)
            return convert(*child, 0);
    }
    return {.tag = "body"};
}

// A tree as bytes, from the root down: for each node whether it is an element, its tag or text, and for an element
// the count of its children.
void writeNode(const HtmlNode& node, std::string& out) {
    const auto number = [&](std::uint32_t value) { out.append(reinterpret_cast<const char*>(&value), sizeof value); };
    const std::string& words = node.isText() ? node.text : node.tag;
    out += node.isText() ? 't' : 'e';
    number(static_cast<std::uint32_t>(words.size()));
    out += words;
    if (!node.isText()) {
        number(static_cast<std::uint32_t>(node.children.size()));
        for (const HtmlNode& child : node.children)
            writeNode(child, out);
    }
}

class NodeReader {
public:
    explicit NodeReader(std::string_view bytes) : rest_(bytes) {}

    std::optional<HtmlNode> read() {
        auto node = next();
        return rest_.empty() ? node : std::nullopt;
    }

private:
    std::optional<HtmlNode> next() {
        if (rest_.empty())
            return std::nullopt;
        const char kind = rest_[0];
        rest_.remove_prefix(1);
        const auto length = number();
        if (!length || rest_.size() < *length)
            return std::nullopt;
        HtmlNode node;
        (kind == 't' ? node.text : node.tag) = rest_.substr(0, *length);
        rest_.remove_prefix(*length);
        if (kind == 't')
            return node;
        const auto count = number();
        if (!count || *count > rest_.size())
            return std::nullopt;
        node.children.reserve(*count);
        for (std::uint32_t i = 0; i < *count; ++i) {
            auto child = next();
            if (!child)
                return std::nullopt;
            node.children.push_back(std::move(*child));
        }
        return node;
    }

    std::optional<std::uint32_t> number() {
        std::uint32_t value = 0;
        if (rest_.size() < sizeof value)
            return std::nullopt;
        std::memcpy(&value, rest_.data(), sizeof value);
        rest_.remove_prefix(sizeof value);
        return value;
    }

    std::string_view rest_;
};

} // namespace

std::string HtmlNode::allText() const {
    std::string all = text;
    for (const HtmlNode& child : children)
        all += child.allText();
    return all;
}

Result<HtmlNode> parsePage(std::string_view html, const PageBounds& bounds, const std::stop_token& stop) {
    if (html.size() > bounds.largest)
        return failure("The page is larger than {} MB", bounds.largest >> 20);
    if (html.size() <= kParsedInPlace)
        return parseHere(asBody(html), true);

    // All the work on the page is the child's, so that the time limit and the stop bound all of it.
    const auto parsed = runInChild(
        [&] {
            std::string tree;
            writeNode(parseHere(asBody(html), false), tree);
            return tree;
        },
        bounds.time, stop);
    if (!parsed)
        return failure("The page could not be read: {}", parsed.error());
    auto tree = NodeReader(*parsed).read();
    if (!tree)
        return failure("The page could not be read");
    return std::move(*tree);
}

HtmlNode parseHtml(std::string_view html) {
    auto parsed = parsePage(html);
    if (!parsed) {
        log("{}", parsed.error());
        return {.tag = "body"};
    }
    return std::move(*parsed);
}

} // namespace vosa::host
