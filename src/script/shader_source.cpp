#include "script/shader_source.h"

#include "base/rates.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace vosa::script {
namespace {

// The macros that a token came out of, which it may not expand to again, by their numbers: sorted, and shared by the
// tokens of one expansion.
using HideSet = std::shared_ptr<const std::vector<int>>;

struct Token {
    std::string_view text; // in the source's lines, or in what pasting made
    bool identifier = false;
    HideSet hidden;
    // Whether white space comes before it, which tells `#define F(a)` from `#define F (a)`.
    bool spaced = false;
};

bool isNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool isNamePart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The tokens of one line, with no comments in it. A number runs on through letters and points, and every other
// character is a token of its own, where the preprocessor may join two: so a count is never below its.
std::vector<Token> tokens(std::string_view line) {
    std::vector<Token> found;
    bool spaced = true;
    for (std::size_t at = 0; at < line.size();) {
        const char c = line[at];
        std::size_t end = at + 1;
        if (std::isspace(static_cast<unsigned char>(c))) {
            at = end;
            spaced = true;
            continue;
        }
        if (isNameStart(c) || std::isdigit(static_cast<unsigned char>(c))) {
            while (end < line.size() && (isNamePart(line[end]) || line[end] == '.'))
                ++end;
        }
        found.push_back({.text = line.substr(at, end - at), .identifier = isNameStart(c), .spaced = spaced});
        spaced = false;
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

struct Macro {
    int number = 0; // of its definition, in the hide sets
    bool function = false;
    std::vector<std::string_view> parameters;
    std::vector<Token> body;

    int parameterOf(const Token& token) const {
        if (!function || !token.identifier)
            return -1;
        const auto found = std::ranges::find(parameters, token.text);
        return found == parameters.end() ? -1 : static_cast<int>(found - parameters.begin());
    }
};

bool isHidden(const HideSet& hidden, int macro) {
    return hidden && std::ranges::binary_search(*hidden, macro);
}

HideSet withMacro(const HideSet& hidden, int macro) {
    auto macros = hidden ? *hidden : std::vector<int>();
    macros.insert(std::ranges::upper_bound(macros, macro), macro);
    return std::make_shared<const std::vector<int>>(std::move(macros));
}

HideSet both(const HideSet& one, const HideSet& other) {
    if (!one || !other)
        return nullptr;
    std::vector<int> macros;
    std::ranges::set_intersection(*one, *other, std::back_inserter(macros));
    return std::make_shared<const std::vector<int>>(std::move(macros));
}

HideSet merged(const HideSet& own, const HideSet& added) {
    if (!own)
        return added;
    std::vector<int> macros;
    std::ranges::set_union(*own, *added, std::back_inserter(macros));
    return std::make_shared<const std::vector<int>>(std::move(macros));
}

// Expands as the preprocessor does: each macro's arguments first, then its body with them put in, pasted and quoted,
// and the result scanned again with what follows it, where a macro is not expanded within itself. Every token that it
// reads or makes is a step, so that the work stays within a few times the bound, whatever the macros.
class Expansion {
public:
    explicit Expansion(std::int64_t most) : most_(most), steps_(kStepsPerToken * std::max<std::int64_t>(most, 1)) {}

    bool failed() const { return steps_ < 0; }

    void define(std::span<const Token> line) {
        if (line.size() < 3 || !line[2].identifier)
            return;
        const std::string_view name = line[2].text;
        if (line[1].text == "undef") {
            macros_.erase(name);
            return;
        }
        if (line[1].text != "define")
            return;
        Macro macro{.number = ++defined_};
        std::size_t at = 3;
        // A function's parameters follow its name with no space between.
        if (at < line.size() && line[at].text == "(" && !line[at].spaced) {
            macro.function = true;
            for (++at; at < line.size() && line[at].text != ")"; ++at) {
                if (line[at].identifier)
                    macro.parameters.push_back(line[at].text);
            }
            ++at;
        }
        macro.body.assign(line.begin() + static_cast<std::ptrdiff_t>(std::min(at, line.size())), line.end());
        macros_[name] = std::move(macro);
    }

    // Expands what is pending, and counts what it gives, or keeps it where `kept` is given, or its texts alone where
    // `texts` is: a token kept whole holds the macros that it came out of.
    std::int64_t expand(std::deque<Token>& pending, std::vector<Token>* kept = nullptr,
                        std::vector<std::string>* texts = nullptr) {
        std::int64_t made = 0;
        while (!pending.empty() && !failed()) {
            Token token = std::move(pending.front());
            pending.pop_front();
            if (!step(1))
                break;
            auto found = token.identifier ? macros_.find(token.text) : macros_.end();
            if (found != macros_.end() && isHidden(token.hidden, found->second.number))
                found = macros_.end();
            if (found == macros_.end() ||
                (found->second.function && (pending.empty() || pending.front().text != "("))) {
                if (++made > most_)
                    return fail();
                if (kept)
                    kept->push_back(std::move(token));
                if (texts)
                    texts->emplace_back(token.text);
                continue;
            }
            // What the result may not expand to again: the macro itself, and what both its name and, for a call, its
            // closing parenthesis came out of.
            HideSet base = token.hidden;
            std::vector<Token> result =
                found->second.function ? call(found->second, token, pending, base) : substitute(found->second, {});
            const HideSet hidden = withMacro(base, found->second.number);
            if (!step(static_cast<std::int64_t>(result.size())))
                break;
            for (auto it = result.rbegin(); it != result.rend(); ++it) {
                it->hidden = merged(it->hidden, hidden);
                pending.push_front(std::move(*it));
            }
        }
        return failed() ? -1 : made;
    }

private:
    static constexpr std::int64_t kStepsPerToken = rates::kShaderStepsPerToken;

    std::int64_t fail() {
        steps_ = -1;
        return -1;
    }

    bool step(std::int64_t count) {
        steps_ -= count;
        return steps_ >= 0;
    }

    // The arguments of a call whose name was read, up to its closing parenthesis, which it takes from what is pending;
    // the body with them put in. A call that is never closed is a name alone.
    std::vector<Token> call(const Macro& macro, const Token& name, std::deque<Token>& pending, HideSet& base) {
        std::vector<std::vector<Token>> arguments(1);
        int depth = 0;
        std::size_t at = 1;
        for (; at < pending.size(); ++at) {
            const Token& token = pending[at];
            if (token.text == "(") {
                ++depth;
            } else if (token.text == ")" && depth-- == 0) {
                break;
            } else if (token.text == "," && depth == 0) {
                arguments.emplace_back();
                continue;
            }
            arguments.back().push_back(token);
        }
        if (at >= pending.size())
            return {Token{name.text, false, name.hidden}}; // left as it is: no longer a name that expands
        base = both(name.hidden, pending[at].hidden);
        if (!step(static_cast<std::int64_t>(at)))
            return {};
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(at) + 1);
        return substitute(macro, arguments);
    }

    // The body with each parameter replaced: by its argument as written where it is quoted or pasted, and otherwise by
    // the argument expanded on its own.
    std::vector<Token> substitute(const Macro& macro, const std::vector<std::vector<Token>>& arguments) {
        std::vector<std::vector<Token>> expanded(arguments.size());
        std::vector<bool> isExpanded(arguments.size());
        std::vector<Token> result;
        const auto& body = macro.body;
        for (std::size_t at = 0; at < body.size() && !failed(); ++at) {
            const Token& token = body[at];
            const bool pastedBefore = at > 0 && body[at - 1].text == "#" && at > 1 && body[at - 2].text == "#";
            const bool pastedAfter = at + 2 < body.size() && body[at + 1].text == "#" && body[at + 2].text == "#";
            if (token.text == "#" && at + 1 < body.size() && macro.parameterOf(body[at + 1]) >= 0 &&
                !(at > 0 && body[at - 1].text == "#")) {
                // The argument quoted, which the driver reads as its tokens between two quotes, none of them a name
                // that expands.
                const auto index = static_cast<std::size_t>(macro.parameterOf(body[++at]));
                result.push_back({.text = "\""});
                if (index < arguments.size()) {
                    for (Token quoted : arguments[index]) {
                        quoted.identifier = false;
                        result.push_back(quoted);
                    }
                }
                result.push_back({.text = "\""});
                continue;
            }
            if (token.text == "#" && at + 1 < body.size() && body[at + 1].text == "#" && !result.empty() &&
                at + 2 < body.size()) {
                // Pasting: the token before and the first of what comes after become one.
                ++at;
                const Token& next = body[++at];
                std::vector<Token> right;
                if (const int parameter = macro.parameterOf(next); parameter >= 0) {
                    if (static_cast<std::size_t>(parameter) < arguments.size())
                        right = arguments[static_cast<std::size_t>(parameter)];
                } else {
                    right.push_back(next);
                }
                if (!right.empty()) {
                    Token& left = result.back();
                    left.text = pasted_.emplace_back(std::string(left.text) + std::string(right.front().text));
                    left.identifier = isNameStart(left.text.front());
                    left.hidden = nullptr;
                    result.insert(result.end(), right.begin() + 1, right.end());
                }
                continue;
            }
            const int parameter = macro.parameterOf(token);
            if (parameter < 0) {
                result.push_back(token);
                result.back().hidden = nullptr;
                continue;
            }
            const auto index = static_cast<std::size_t>(parameter);
            if (index >= arguments.size())
                continue;
            if (pastedBefore || pastedAfter) {
                result.insert(result.end(), arguments[index].begin(), arguments[index].end());
                continue;
            }
            if (!isExpanded[index]) {
                std::deque<Token> pending(arguments[index].begin(), arguments[index].end());
                expand(pending, &expanded[index]);
                isExpanded[index] = true;
            }
            if (!step(static_cast<std::int64_t>(expanded[index].size())))
                break;
            result.insert(result.end(), expanded[index].begin(), expanded[index].end());
        }
        return result;
    }

    std::int64_t most_;
    std::int64_t steps_;
    std::unordered_map<std::string_view, Macro> macros_;
    int defined_ = 0;
    std::deque<std::string> pasted_; // the texts that pasting made, which stay where they are
};

} // namespace

namespace {

// Expands the whole source, and keeps what it gives where `kept` is given.
std::optional<std::int64_t> expandSource(std::string_view source, std::int64_t most, std::vector<std::string>* kept) {
    Expansion expansion(most);
    std::int64_t total = 0;
    // The lines between two directives are one text to the preprocessor: a call may go on in the next line.
    std::deque<Token> pending;
    const auto flush = [&] {
        const std::int64_t count = expansion.expand(pending, nullptr, kept);
        pending.clear();
        if (count < 0 || count > most - total)
            return false;
        total += count;
        return true;
    };
    const std::vector<std::string> lines = logicalLines(source); // what the tokens point into
    for (const std::string& line : lines) {
        std::vector<Token> items = tokens(line);
        if (!items.empty() && items[0].text == "#") {
            if (!flush())
                return std::nullopt;
            expansion.define(items);
            continue;
        }
        std::ranges::move(items, std::back_inserter(pending));
    }
    if (!flush())
        return std::nullopt;
    return total;
}

} // namespace

std::optional<std::int64_t> expandedTokens(std::string_view source, std::int64_t most) {
    return expandSource(source, most, nullptr);
}

std::optional<std::vector<std::string>> expandedSource(std::string_view source, std::int64_t most) {
    std::vector<std::string> kept;
    if (!expandSource(source, most, &kept))
        return std::nullopt;
    return kept;
}

bool definesAMacroAgain(std::string_view source) {
    std::set<std::string, std::less<>> defined;
    for (const std::string& line : logicalLines(source)) {
        const std::vector<Token> items = tokens(line);
        if (items.size() >= 3 && items[0].text == "#" && items[1].text == "define" && items[2].identifier &&
            !defined.emplace(items[2].text).second)
            return true;
    }
    return false;
}

} // namespace vosa::script
