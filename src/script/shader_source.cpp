#include "script/shader_source.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace vosa::script {
namespace {

// A token of the source, or what an argument of a macro expands to, which counts as `weight` tokens.
struct Item {
    std::string_view text;
    bool identifier = false;
    std::int64_t weight = 1;
    int parameter = -1; // in a macro's body, which of its parameters it is
};

struct Macro {
    bool function = false;
    std::vector<std::string_view> parameters;
    std::vector<Item> body;
};

bool isNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool isNamePart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The tokens of one line, with no comments in it.
std::vector<Item> tokens(std::string_view line) {
    std::vector<Item> found;
    for (std::size_t at = 0; at < line.size();) {
        const char c = line[at];
        std::size_t end = at + 1;
        if (std::isspace(static_cast<unsigned char>(c))) {
            at = end;
            continue;
        }
        if (isNameStart(c) || std::isdigit(static_cast<unsigned char>(c))) {
            while (end < line.size() && (isNamePart(line[end]) || line[end] == '.'))
                ++end;
        }
        found.push_back({.text = line.substr(at, end - at), .identifier = isNameStart(c)});
        at = end;
    }
    return found;
}

// The source with its comments as spaces and its continued lines joined, a line at a time.
std::vector<std::string> logicalLines(std::string_view source) {
    std::vector<std::string> lines(1);
    for (std::size_t at = 0; at < source.size(); ++at) {
        const char c = source[at];
        if (c == '/' && at + 1 < source.size() && source[at + 1] == '/') {
            while (at + 1 < source.size() && source[at + 1] != '\n')
                ++at;
        } else if (c == '/' && at + 1 < source.size() && source[at + 1] == '*') {
            const std::size_t end = source.find("*/", at + 2);
            at = end == std::string_view::npos ? source.size() : end + 1;
            lines.back() += ' ';
        } else if (c == '\\' && at + 1 < source.size() && source[at + 1] == '\n') {
            ++at;
        } else if (c == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

class Expansion {
public:
    Expansion(std::int64_t most) : most_(most), steps_(kStepsPerToken * std::max<std::int64_t>(most, 1)) {}

    void define(std::span<const Item> line) {
        if (line.size() < 3 || !line[2].identifier)
            return;
        const std::string_view name = line[2].text;
        if (line[1].text == "undef") {
            macros_.erase(name);
            return;
        }
        if (line[1].text != "define")
            return;
        Macro macro;
        std::size_t at = 3;
        // A function's parameters follow its name with no space between.
        const char* after = line[2].text.data() + line[2].text.size();
        if (at < line.size() && line[at].text == "(" && line[at].text.data() == after) {
            macro.function = true;
            for (++at; at < line.size() && line[at].text != ")"; ++at) {
                if (line[at].identifier)
                    macro.parameters.push_back(line[at].text);
            }
            ++at;
        }
        for (; at < line.size(); ++at) {
            Item item = line[at];
            const auto parameter = std::ranges::find(macro.parameters, item.text);
            if (item.identifier && parameter != macro.parameters.end())
                item.parameter = static_cast<int>(parameter - macro.parameters.begin());
            macro.body.push_back(item);
        }
        macros_[name] = std::move(macro);
        memo_.clear();
    }

    // What the items expand to, or -1 once it is past the bound.
    std::int64_t size(std::span<const Item> items) {
        if (++depth_ > kDeepest)
            return fail();
        std::int64_t total = 0;
        for (std::size_t at = 0; at < items.size() && total >= 0; ++at) {
            if (--steps_ < 0)
                return fail();
            const Item& item = items[at];
            const auto found = item.identifier ? macros_.find(item.text) : macros_.end();
            if (found == macros_.end() || std::ranges::find(active_, item.text) != active_.end()) {
                total = add(total, item.weight);
            } else if (!found->second.function) {
                total = add(total, objectSize(item.text, found->second));
            } else if (at + 1 < items.size() && items[at + 1].text == "(") {
                total = add(total, call(found->second, item.text, items, at));
            } else {
                total = add(total, 1);
            }
        }
        --depth_;
        return total;
    }

private:
    static constexpr int kDeepest = 200;
    static constexpr std::int64_t kStepsPerToken = 16;

    std::int64_t fail() {
        steps_ = -1;
        return -1;
    }

    std::int64_t add(std::int64_t total, std::int64_t more) {
        if (total < 0 || more < 0 || more > most_ - total)
            return fail();
        return total + more;
    }

    std::int64_t objectSize(std::string_view name, const Macro& macro) {
        if (const auto known = memo_.find(name); known != memo_.end())
            return known->second;
        active_.push_back(name);
        const std::int64_t made = size(macro.body);
        active_.pop_back();
        memo_[name] = made;
        return made;
    }

    // A call of a function-like macro at `at`: its arguments, each expanded first, wherever the body names them. `at`
    // ends on the closing parenthesis.
    std::int64_t call(const Macro& macro, std::string_view name, std::span<const Item> items, std::size_t& at) {
        std::vector<std::int64_t> arguments;
        std::size_t start = at + 2;
        int depth = 0;
        std::size_t end = at + 2;
        for (; end < items.size(); ++end) {
            const std::string_view text = items[end].text;
            if (text == "(") {
                ++depth;
            } else if ((text == ")" && depth == 0) || (text == "," && depth == 0)) {
                arguments.push_back(size(items.subspan(start, end - start)));
                if (arguments.back() < 0)
                    return fail();
                start = end + 1;
                if (text == ")")
                    break;
            } else if (text == ")") {
                --depth;
            }
        }
        if (end >= items.size())
            return 1; // not a call after all
        at = end;
        std::vector<Item> body = macro.body;
        for (Item& item : body) {
            if (item.parameter >= 0)
                item = {.weight = static_cast<std::size_t>(item.parameter) < arguments.size()
                                      ? arguments[static_cast<std::size_t>(item.parameter)]
                                      : 0};
        }
        active_.push_back(name);
        const std::int64_t made = size(body);
        active_.pop_back();
        return made;
    }

    std::int64_t most_;
    std::int64_t steps_;
    int depth_ = 0;
    std::unordered_map<std::string_view, Macro> macros_;
    std::unordered_map<std::string_view, std::int64_t> memo_;
    std::vector<std::string_view> active_;
};

} // namespace

std::optional<std::int64_t> expandedTokens(std::string_view source, std::int64_t most) {
    const std::vector<std::string> lines = logicalLines(source);
    Expansion expansion(most);
    std::int64_t total = 0;
    for (const std::string& line : lines) {
        const std::vector<Item> items = tokens(line);
        if (!items.empty() && items[0].text == "#") {
            expansion.define(items);
            continue;
        }
        const std::int64_t made = expansion.size(items);
        if (made < 0 || made > most - total)
            return std::nullopt;
        total += made;
    }
    return total;
}

} // namespace vosa::script
