#include "host/html.h"

#include "host/assertion_trap.h"
#include "host/child_process.h"
#include "host/log.h"

#include <gumbo.h>

#include <cstdlib>
#include <cstring>

namespace vosa::host {
namespace {

// What is nested deeper is left out of the tree that the app gets, and its text kept.
constexpr int kMaxDepth = 200;

// A page as short as this is parsed here and now, in a few milliseconds at most.
constexpr std::size_t kParsedInPlace = 16 << 10;

std::span<const GumboNode* const> childrenOf(const GumboNode& element) {
    const GumboVector& children = element.v.element.children;
    return {reinterpret_cast<const GumboNode* const*>(children.data), children.length};
}

// The texts of the element and of all that it holds, in order, without recursion.
void appendTexts(const GumboNode& element, std::vector<HtmlNode>& to) {
    std::vector<const GumboNode*> left(childrenOf(element).rbegin(), childrenOf(element).rend());
    while (!left.empty()) {
        const GumboNode* node = left.back();
        left.pop_back();
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE)
            to.push_back({.text = node->v.text.text});
        else if (node->type == GUMBO_NODE_ELEMENT)
            left.insert(left.end(), childrenOf(*node).rbegin(), childrenOf(*node).rend());
    }
}

HtmlNode convert(const GumboNode& element, int depth) {
    const GumboTag tag = element.v.element.tag;
    HtmlNode node{.tag = tag == GUMBO_TAG_UNKNOWN ? "?" : gumbo_normalized_tagname(tag)};
    node.children.reserve(childrenOf(element).size());
    for (const GumboNode* child : childrenOf(element)) {
        if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE)
            node.children.push_back({.text = child->v.text.text});
        else if (child->type == GUMBO_NODE_ELEMENT && depth < kMaxDepth)
            node.children.push_back(convert(*child, depth + 1));
        else if (child->type == GUMBO_NODE_ELEMENT)
            appendTexts(*child, node.children);
    }
    return node;
}

// Before the body has begun, the parser drops white space.
std::string asBody(std::string_view html) {
    return "<body>" + boundNesting(html, kRewrittenDepth);
}

// All that the parser allocates for one page, which goes at once when the page has been read or the parser has given
// up on it. So the parser's tree is never freed node by node, which recursion as deep as the tree would do. Its many
// small blocks are cut from larger ones and never freed alone, which is quicker than the C library.
class ParserMemory {
public:
    ParserMemory() = default;
    ParserMemory(const ParserMemory&) = delete;
    ParserMemory& operator=(const ParserMemory&) = delete;
    ~ParserMemory() {
        for (Header* block = first_.next; block != &first_;)
            std::free(std::exchange(block, block->next));
    }

    void give(GumboOptions& options) {
        options.allocator = allocate;
        options.deallocator = deallocate;
        options.userdata = this;
    }

private:
    // Before each block, as large as the alignment that the C library keeps. One cut from a larger has none linked.
    struct alignas(std::max_align_t) Header {
        Header* previous;
        Header* next;
    };
    static constexpr std::size_t kSmall = 256;
    static constexpr std::size_t kPiece = 64 << 10;

    void* own(std::size_t size) {
        auto* block = static_cast<Header*>(std::malloc(sizeof(Header) + size));
        if (!block)
            return nullptr;
        *block = {&first_, first_.next};
        first_.next->previous = block;
        first_.next = block;
        return block + 1;
    }

    static void* allocate(void* self, std::size_t size) {
        auto& memory = *static_cast<ParserMemory*>(self);
        if (size > kSmall)
            return memory.own(size);
        const std::size_t taken = sizeof(Header) * (1 + (size + sizeof(Header) - 1) / sizeof(Header));
        if (memory.left_ < taken) {
            memory.next_ = static_cast<std::byte*>(memory.own(kPiece));
            memory.left_ = memory.next_ ? kPiece : 0;
            if (!memory.next_)
                return nullptr;
        }
        auto* block = reinterpret_cast<Header*>(memory.next_);
        *block = {nullptr, nullptr};
        memory.next_ += taken;
        memory.left_ -= taken;
        return block + 1;
    }

    static void deallocate(void*, void* pointer) {
        Header* block = pointer ? static_cast<Header*>(pointer) - 1 : nullptr;
        if (!block || !block->previous)
            return;
        block->previous->next = block->next;
        block->next->previous = block->previous;
        std::free(block);
    }

    Header first_{&first_, &first_};
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
};

// Parses in this process, or gives nothing where the parser fails one of its own assertions.
std::optional<HtmlNode> parseHere(std::string_view page) {
    ParserMemory memory;
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    memory.give(options);
    struct Parse {
        const GumboOptions* options;
        std::string_view page;
        GumboOutput* output = nullptr;
    } parse{&options, page};
    const bool finished = runTrappingAssertions(
        [](void* context) {
            auto& parse = *static_cast<Parse*>(context);
            parse.output = gumbo_parse_with_options(parse.options, parse.page.data(), parse.page.size());
        },
        &parse);
    if (!finished || !parse.output)
        return std::nullopt;
    for (const GumboNode* child : childrenOf(*parse.output->root)) {
        if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_BODY)
            return convert(*child, 0);
    }
    return HtmlNode{.tag = "body"};
}

// A tree as bytes, from the root down: for each node whether it is an element, its tag or text, and for an element
// the count of its children.
void writeNode(const HtmlNode& node, std::string& out) {
    const auto number = [&](std::uint32_t value) { out.append(reinterpret_cast<const char*>(&value), sizeof value); };
    const std::string_view words = node.isText() ? std::string_view(node.text) : node.tag;
    out += node.isText() ? 't' : 'e';
    number(static_cast<std::uint32_t>(words.size()));
    out += words;
    if (!node.isText()) {
        number(static_cast<std::uint32_t>(node.children.size()));
        for (const HtmlNode& child : node.children)
            writeNode(child, out);
    }
}

// The parser's own spelling of a tag, which lasts as long as the process.
std::string_view interned(std::string_view name) {
    const GumboTag tag = gumbo_tagn_enum(name.data(), static_cast<unsigned>(name.size()));
    return tag == GUMBO_TAG_UNKNOWN ? "?" : gumbo_normalized_tagname(tag);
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
        if (kind == 't')
            node.text = rest_.substr(0, *length);
        else
            node.tag = interned(rest_.substr(0, *length));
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

Result<HtmlNode> readHere(std::string_view html) {
    auto body = parseHere(asBody(html));
    if (!body)
        return failure("The page could not be read");
    return std::move(*body);
}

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
        return readHere(html);

    // All the work on the page is the child's, so that the time limit and the stop bound all of it.
    const auto parsed = runInChild(
        [&] {
            std::string tree;
            if (const auto body = parseHere(asBody(html)))
                writeNode(*body, tree);
            return tree;
        },
        bounds.timeFor(html.size()), stop);
    if (!parsed)
        return failure("The page could not be read: {}", parsed.error());
    auto tree = NodeReader(*parsed).read();
    if (!tree)
        return failure("The page could not be read");
    return std::move(*tree);
}

HtmlNode parseHtml(std::string_view html) {
    auto parsed = html.size() > PageBounds().largest
                      ? failure("The text is larger than {} MB", PageBounds().largest >> 20)
                      : readHere(html);
    if (!parsed) {
        log("{}", parsed.error());
        return {.tag = "body"};
    }
    return std::move(*parsed);
}

} // namespace vosa::host
