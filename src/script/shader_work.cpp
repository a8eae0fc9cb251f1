#include "script/shader_work.h"

#include "base/rates.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string_view>

namespace vosa::script {
namespace {

using rates::kShaderCallWork;
using rates::kShaderSlowCallWork;

// The most steps that a float index may take, from 0 to its bound, at the least precision a driver may give it.
constexpr double kFloatSteps = 2048;

// The most that one run may cost, far past any budget, so that sums and products stay numbers.
constexpr double kMostWork = 1e18;

// A product of matrices works on the cube of their side, which a token that names one counts for: each token of a
// shader counts as the largest matrix that it names. A vector's operation counts as one, as a call of a built-in
// function that does as much.
constexpr std::pair<std::string_view, int> kTypeWeights[] = {{"mat2", 8}, {"mat3", 27}, {"mat4", 64}};

// The built-in functions that take a renderer in software as long as a lookup in a texture, or longer.
constexpr std::string_view kSlowFunctions[] = {
    "sin",
    "cos",
    "tan",
    "asin",
    "acos",
    "atan",
    "pow",
    "exp",
    "log",
    "exp2",
    "log2",
    "sqrt",
    "inversesqrt",
    "texture2D",
    "texture2DProj",
    "texture2DLod",
    "texture2DProjLod",
    "textureCube",
    "textureCubeLod",
};

// Tokens that do no work of their own.
constexpr std::string_view kPunctuation[] = {"(", ")", "{", "}", "[", "]", ",", ";", "."};

// What the driver takes before a loop's index.
constexpr std::string_view kQualifiers[] = {"int", "float", "lowp", "mediump", "highp"};
// The words after which a name is declared: its type, or its precision, or how a parameter is passed.
constexpr std::string_view kDeclaringWords[] = {"int",   "float", "bool",  "vec2",      "vec3",        "vec4",
                                                "ivec2", "ivec3", "ivec4", "bvec2",     "bvec3",       "bvec4",
                                                "mat2",  "mat3",  "mat4",  "lowp",      "mediump",     "highp",
                                                "in",    "out",   "inout", "sampler2D", "samplerCube", "struct"};
// The words that may begin a statement of declarations besides a type.
constexpr std::string_view kStatementQualifiers[] = {"const", "uniform", "varying", "attribute"};

bool isName(std::string_view token) {
    return !token.empty() && (std::isalpha(static_cast<unsigned char>(token[0])) || token[0] == '_');
}

double capped(double work) {
    return std::min(work, kMostWork);
}

class Reading {
public:
    explicit Reading(const std::vector<std::string>& tokens) : tokens_(tokens) {
        for (const std::string& token : tokens) {
            for (const auto& [type, weight] : kTypeWeights) {
                if (token == type)
                    weight_ = std::max(weight_, weight);
            }
        }
    }

    Result<std::int64_t> run() {
        findFunctions();
        const auto work = functionWork("main");
        if (!work)
            return failure(work);
        return static_cast<std::int64_t>(std::ceil(*work));
    }

private:
    using Range = std::pair<std::size_t, std::size_t>; // from the first token to past the last

    const std::string& at(std::size_t index) const {
        static const std::string kNone;
        return index < tokens_.size() ? tokens_[index] : kNone;
    }

    // The index of what closes the bracket at `open`, or the end.
    std::size_t closing(std::size_t open) const {
        const std::string& opening = at(open);
        const std::string_view closes = opening == "(" ? ")" : opening == "{" ? "}" : "]";
        int depth = 0;
        for (std::size_t index = open; index < tokens_.size(); ++index) {
            if (tokens_[index] == opening)
                ++depth;
            else if (tokens_[index] == closes && --depth == 0)
                return index;
        }
        return tokens_.size();
    }

    // Each function's bodies, by its name: a `{` at the top that follows a parenthesis, which follows the name.
    // The constants are taken at the same time, wherever they are declared.
    void findFunctions() {
        countDeclarations();
        for (std::size_t index = 0; index < tokens_.size(); ++index) {
            if (tokens_[index] == "const" && index + 4 < tokens_.size() && at(index + 3) == "=") {
                std::size_t end = index + 4;
                while (end < tokens_.size() && tokens_[end] != ";")
                    ++end;
                const std::string& name = at(index + 2);
                const auto value = constant({index + 4, end});
                if (value && !declaredAgain(name, index + 2))
                    constants_[name] = *value;
                else
                    ambiguous_.insert(name);
            }
        }
        for (const std::string& name : ambiguous_)
            constants_.erase(name);
        int depth = 0;
        for (std::size_t index = 0; index < tokens_.size(); ++index) {
            const std::string& token = tokens_[index];
            if (token == "{" && depth == 0 && index > 0 && at(index - 1) == ")") {
                std::size_t open = index - 1;
                int parentheses = 0;
                for (; open > 0; --open) {
                    if (tokens_[open] == ")")
                        ++parentheses;
                    else if (tokens_[open] == "(" && --parentheses == 0)
                        break;
                }
                const std::size_t end = closing(index);
                if (open > 0) {
                    functions_[at(open - 1)].push_back({index + 1, end});
                    for (std::size_t parameter = open; parameter < index; ++parameter) {
                        if (at(parameter) == "out" || at(parameter) == "inout")
                            writesArguments_.insert(at(open - 1));
                    }
                }
                index = end;
                continue;
            }
            depth += token == "{" ? 1 : token == "}" ? -1 : 0;
        }
    }

    Result<double> functionWork(const std::string& name) {
        if (const auto known = worked_.find(name); known != worked_.end())
            return known->second;
        if (!running_.insert(name).second)
            return failure("a function that calls itself, {}", name);
        double most = 0;
        for (const Range& body : functions_[name]) {
            const auto done = work(body);
            if (!done)
                return done;
            most = std::max(most, *done);
        }
        running_.erase(name);
        return worked_[name] = most;
    }

    // Past the statement that starts there.
    std::size_t statementEnd(std::size_t start, std::size_t end) const {
        const std::string& token = at(start);
        if (token == "{")
            return std::min(closing(start) + 1, end);
        if ((token == "for" || token == "while" || token == "if") && at(start + 1) == "(") {
            std::size_t next = statementEnd(closing(start + 1) + 1, end);
            if (token == "if" && next < end && at(next) == "else")
                next = statementEnd(next + 1, end);
            return next;
        }
        int depth = 0;
        for (std::size_t index = start; index < end; ++index) {
            const std::string& item = tokens_[index];
            depth += item == "(" || item == "[" ? 1 : item == ")" || item == "]" ? -1 : 0;
            if (item == ";" && depth <= 0)
                return index + 1;
        }
        return end;
    }

    Result<double> work(Range range) {
        double total = 0;
        for (std::size_t index = range.first; index < range.second;) {
            const std::string& token = tokens_[index];
            if (token == "while" || token == "do")
                return failure("a loop with no constant bound");
            if (token == "for" && at(index + 1) == "(") {
                const std::size_t header = closing(index + 1);
                const std::size_t end = statementEnd(header + 1, range.second);
                const auto loop = iterations({index + 2, header}, {header + 1, end});
                if (!loop)
                    return failure(loop);
                const auto body = work({header + 1, end});
                if (!body)
                    return body;
                // The header once, and its test and step each time round.
                const double round = static_cast<double>(loop->roundTokens) * weight_;
                total = capped(total + static_cast<double>(header - index) * weight_ + loop->times * (round + *body));
                index = end;
                continue;
            }
            double cost = std::ranges::find(kPunctuation, token) == std::end(kPunctuation) ? weight_ : 0;
            if (isName(token) && at(index + 1) == "(" && token != "if" && token != "return") {
                if (functions_.contains(token)) {
                    const auto called = functionWork(token);
                    if (!called)
                        return called;
                    cost += *called;
                } else {
                    const bool slow = std::ranges::find(kSlowFunctions, token) != std::end(kSlowFunctions);
                    cost += weight_ * (slow ? kShaderSlowCallWork : kShaderCallWork);
                }
            }
            total = capped(total + cost);
            ++index;
        }
        return total;
    }

    // A constant expression: numbers, constants and the four operations, in brackets or not.
    std::optional<double> constant(Range range) const {
        std::size_t index = range.first;
        const auto value = sum(index, range.second);
        if (!value || index != range.second)
            return std::nullopt;
        return value;
    }

    // Terms joined by `+` and `-`, each a product, or products' factors joined by `*` and `/`.
    std::optional<double> sum(std::size_t& index, std::size_t end, bool products = false) const {
        const std::string_view joins[] = {products ? "*" : "+", products ? "/" : "-"};
        const auto operand = [&] { return products ? factor(index, end) : sum(index, end, true); };
        auto value = operand();
        while (value && index < end && (at(index) == joins[0] || at(index) == joins[1])) {
            const bool first = at(index++) == joins[0];
            const auto next = operand();
            if (!next || (products && !first && *next == 0))
                return std::nullopt;
            *value = products ? (first ? *value * *next : *value / *next) : (first ? *value + *next : *value - *next);
        }
        return value;
    }

    std::optional<double> factor(std::size_t& index, std::size_t end) const {
        if (index >= end)
            return std::nullopt;
        const std::string& token = at(index++);
        if (token == "-" || token == "+") {
            const auto value = factor(index, end);
            return value && token == "-" ? std::optional(-*value) : value;
        }
        // A conversion of a constant is one too.
        if ((token == "int" || token == "float") && at(index) == "(")
            return factor(index, end);
        if (token == "(") {
            const auto value = sum(index, end);
            if (!value || at(index++) != ")")
                return std::nullopt;
            return value;
        }
        if (const auto named = constants_.find(token); named != constants_.end())
            return named->second;
        if (token.empty() || !(std::isdigit(static_cast<unsigned char>(token[0])) || token[0] == '.'))
            return std::nullopt;
        char* parsed = nullptr;
        const double value = std::strtod(token.c_str(), &parsed);
        if (parsed != token.c_str() + token.size() || !std::isfinite(value))
            return std::nullopt;
        return value;
    }

    struct Loop {
        double times = 0;
        std::size_t roundTokens = 0; // of its test and its step
    };

    // How often a loop whose header is given goes round, where the header is of the form that every driver takes and
    // the body leaves its index alone.
    Result<Loop> iterations(Range header, Range body) const {
        const auto unbounded = []() -> Result<Loop> { return failure("a loop with no constant bound"); };
        std::vector<Range> parts;
        std::size_t from = header.first;
        for (std::size_t index = header.first; index <= header.second; ++index) {
            if (index == header.second || at(index) == ";") {
                parts.push_back({from, index});
                from = index + 1;
            }
        }
        if (parts.size() != 3)
            return unbounded();
        // The index, set to a constant.
        std::size_t index = parts[0].first;
        bool floating = false;
        while (index < parts[0].second && std::ranges::find(kQualifiers, at(index)) != std::end(kQualifiers))
            floating |= at(index++) == "float";
        const std::string& name = at(index);
        if (!isName(name) || at(index + 1) != "=")
            return unbounded();
        const auto start = constant({index + 2, parts[0].second});
        // Compared with a constant.
        std::size_t test = parts[1].first;
        if (at(test) != name || !start)
            return unbounded();
        std::string comparison = at(++test);
        if (at(test + 1) == "=")
            comparison += at(++test);
        const auto bound = constant({test + 1, parts[1].second});
        // Stepped by a constant.
        const auto step = stepOf(name, parts[2]);
        if (!bound || !step || *step == 0 || changes(name, body))
            return unbounded();
        // A float index whose step is lost in its size, at the least precision that a driver may give it, stays where
        // it is: 11 bits.
        if (floating && std::max(std::abs(*start), std::abs(*bound)) > kFloatSteps * std::abs(*step))
            return unbounded();
        const auto holds = [&](double value) {
            return comparison == "<"    ? value < *bound
                   : comparison == "<=" ? value <= *bound
                   : comparison == ">"  ? value > *bound
                   : comparison == ">=" ? value >= *bound
                   : comparison == "==" ? value == *bound
                   : comparison == "!=" ? value != *bound
                                        : false;
        };
        static constexpr std::string_view kComparisons[] = {"<", "<=", ">", ">=", "==", "!="};
        if (std::ranges::find(kComparisons, comparison) == std::end(kComparisons))
            return unbounded();
        const auto loop = [&](double times) {
            return Loop{capped(times), parts[1].second - parts[1].first + parts[2].second - parts[2].first};
        };
        if (!holds(*start))
            return loop(0);
        if (comparison == "==")
            return loop(1);
        const double steps = (*bound - *start) / *step;
        if (comparison == "!=") {
            if (steps <= 0 || steps != std::floor(steps))
                return unbounded();
            return loop(steps);
        }
        // It must move towards its bound.
        if (steps < 0 || (steps == 0 && comparison.size() == 2))
            return unbounded();
        const bool reaches = comparison.size() == 2;
        return loop(reaches ? std::floor(steps) + 1 : std::ceil(steps));
    }

    // `i++`, `++i`, `i--`, `--i`, `i += c` or `i -= c`.
    std::optional<double> stepOf(const std::string& name, Range range) const {
        const auto length = range.second - range.first;
        const std::string& first = at(range.first);
        const std::string& second = at(range.first + 1);
        const std::string& third = at(range.first + 2);
        if (length == 3 && first == name && second == third && (second == "+" || second == "-"))
            return second == "+" ? 1.0 : -1.0;
        if (length == 3 && third == name && first == second && (first == "+" || first == "-"))
            return first == "+" ? 1.0 : -1.0;
        if (length > 3 && first == name && third == "=" && (second == "+" || second == "-")) {
            const auto by = constant({range.first + 3, range.second});
            if (!by)
                return std::nullopt;
            return second == "+" ? *by : -*by;
        }
        return std::nullopt;
    }

    // Whether the body may change the index: any assignment to it, or an increment, or its being passed to a function,
    // which may take it as an `out` parameter.
    bool changes(const std::string& name, Range body) const {
        for (std::size_t index = body.first; index < body.second; ++index) {
            if (tokens_[index] != name)
                continue;
            const std::string& next = at(index + 1);
            const std::string& after = at(index + 2);
            const bool assigned = next == "=" && after != "=";
            const bool compound = (next == "+" || next == "-" || next == "*" || next == "/") && after == "=";
            const bool stepped =
                (next == "+" && after == "+") || (next == "-" && after == "-") ||
                (index >= 2 && at(index - 1) == at(index - 2) && (at(index - 1) == "+" || at(index - 1) == "-"));
            if (assigned || compound || stepped || inCallThatWrites(index, body.first))
                return true;
        }
        return false;
    }

    // Whether the token is an argument of a call of a function of the shader's that writes to one of its arguments.
    bool inCallThatWrites(std::size_t index, std::size_t from) const {
        int depth = 0;
        for (std::size_t open = index; open > from; --open) {
            const std::string& token = at(open - 1);
            if (token == ")") {
                ++depth;
            } else if (token == "(" && depth-- == 0) {
                if (open >= 2 && writesArguments_.contains(at(open - 2)))
                    return true;
                depth = 0;
            }
        }
        return false;
    }

    // How often each name is declared, as another constant, a variable or a parameter: after its type, its precision or
    // how it is passed, or after a comma in a statement that begins with a type or a qualifier. One pass, so that a
    // source of many declarations is read in a time that grows with its length.
    void countDeclarations() {
        bool declaring = false;
        bool starts = true;
        for (std::size_t index = 0; index < tokens_.size(); ++index) {
            const std::string& token = tokens_[index];
            if (token == ";" || token == "{" || token == "}") {
                starts = true;
                continue;
            }
            if (starts)
                declaring = isDeclaringWord(token) ||
                            std::ranges::find(kStatementQualifiers, token) != std::end(kStatementQualifiers);
            starts = false;
            const std::string& before = index > 0 ? tokens_[index - 1] : token;
            if (index > 0 && (isDeclaringWord(before) || (before == "," && declaring)))
                ++declarations_[token];
        }
    }

    static bool isDeclaringWord(std::string_view token) {
        return std::ranges::find(kDeclaringWords, token) != std::end(kDeclaringWords);
    }

    // Whether the name of the constant at the index is declared anywhere else: where one of the others is in scope,
    // the driver reads the bound by it, so that no one value can be taken for the name.
    bool declaredAgain(const std::string& name, std::size_t declared) const {
        const auto found = declarations_.find(name);
        const int elsewhere =
            (found == declarations_.end() ? 0 : found->second) - (isDeclaringWord(at(declared - 1)) ? 1 : 0);
        return elsewhere > 0;
    }

    const std::vector<std::string>& tokens_;
    int weight_ = 1;
    std::map<std::string, std::vector<Range>, std::less<>> functions_;
    std::map<std::string, double, std::less<>> worked_;
    std::set<std::string, std::less<>> running_;
    std::set<std::string, std::less<>> writesArguments_; // the functions with `out` or `inout` parameters
    std::map<std::string, double, std::less<>> constants_;
    std::set<std::string, std::less<>> ambiguous_; // declared more than once: no constant
    std::map<std::string, int, std::less<>> declarations_;
};

} // namespace

Result<std::int64_t> shaderWork(const std::vector<std::string>& tokens) {
    return Reading(tokens).run();
}

} // namespace vosa::script
