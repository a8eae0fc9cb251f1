#include "content/models/obj_parser.h"

#include "base/rates.h"
#include "base/resource_account.h"
#include "base/strings.h"
#include "content/files.h"
#include "host/log.h"
#include "scene/asset_source.h"

#include <map>
#include <sstream>

namespace vosa::content {
namespace {

using Words = std::vector<std::string>;
using Handled = ObjHandlers::Handled;

constexpr std::string_view kParseError = "error reading file ";

struct Statement {
    std::string keyword; // in lower case
    std::string text;    // after the keyword, which is what an error quotes
    int line = 0;
};

// A larger file is not parsed; handing a file's statements over spends as sized work (base/resource_account.h).
using rates::kLargestModelFile;
using rates::kStatementsPerLook;
using rates::kWorkBytesPerModelByte;

std::string readText(const std::string& name) {
    auto text = readContentFile(name);
    if (text && text->size() > kLargestModelFile) {
        host::logError("ERROR: the file {} has {} bytes, more than {}", name, text->size(), kLargestModelFile);
        return "";
    }
    if (!text)
        host::logError("ERROR: could not load file: {}", name);
    return text ? std::move(*text) : "";
}

// The line that starts at `from`, without its break, and where the next one starts.
struct Line {
    std::string_view text;
    std::size_t next = 0;
};

Line lineAt(std::string_view text, std::size_t from) {
    const std::size_t to = std::min(text.find('\n', from), text.size());
    std::string_view line = text.substr(from, to - from);
    if (to < text.size() && line.ends_with('\r'))
        line.remove_suffix(1);
    return {line, to + 1};
}

// A file's text, whose statements are read one at a time as they are handed over: a parse holds the text and the
// statement that it is at, however many the file has. The text counts in the memory of the account that the parse runs
// for, and one that it has no room for is refused before it is parsed.
class StatementFile {
public:
    explicit StatementFile(std::string name) : name_(std::move(name)) {
        if (scene::AssetScope::zipfile())
            name_ = replaceAll(name_, "./", "");
        text_ = readText(name_);
        HeldMemory::take(text_.capacity(), held_);
    }

    ObjStatement at(const Statement& statement) const { return {name_, statement.line, statement.text}; }

    // Calls `read` with each statement in turn, up to the first that it finds wrong. A keyword counts only with a
    // blank after it, and a line that ends in a backslash goes on on the next.
    template <class Read>
    Result<> readEach(Read read) const {
        {
            ResourceAccount::SizedWork work;
            work.made(text_.size() * kWorkBytesPerModelByte);
        }
        // A library that the model names in each of its statements, the model itself among them, is handed over as
        // often: the parse ends once the account that it runs for can pay for no more.
        const ResourceAccount* account = ResourceAccount::current();
        std::string joined;
        int number = 0;
        for (std::size_t from = 0; from <= text_.size();) {
            if (account && number % kStatementsPerLook == 0 && account->isSpent())
                return failure("{}: the parse was stopped", name_);
            const auto [line, next] = lineAt(text_, from);
            from = next;
            ++number;
            // A statement of one line is read where it stands, one of several from their copy.
            if (!joined.empty() || line.ends_with('\\')) {
                joined += line;
                if (line.ends_with('\\')) {
                    joined.back() = ' ';
                    continue;
                }
            }
            const std::string continued = std::exchange(joined, {});
            const std::string_view whole = continued.empty() ? line : std::string_view(continued);
            const std::size_t start = whole.find_first_not_of(" \t");
            const std::size_t end = whole.find_first_of(" \t", start);
            if (end == std::string::npos || whole[end] != ' ')
                continue;
            const Statement statement{
                asciiLower(whole.substr(start, end - start)),
                std::string(whole.substr(std::min(whole.find_first_not_of(' ', end), whole.size()))), number};
            if (const Result<> handled = read(statement); !handled)
                return failure("{}", at(statement).error(handled.error()));
        }
        return {};
    }

private:
    std::string name_;
    std::string text_;
    HeldMemory held_;
};

Words wordsOf(const std::string& text) {
    std::istringstream stream(text);
    return {std::istream_iterator<std::string>(stream), {}};
}

// Those that are missing beyond the needed ones are 0.
std::optional<glm::dvec3> parseVector(const std::string& text, std::size_t needed) {
    const Words words = wordsOf(text);
    glm::dvec3 vector{};
    for (std::size_t i = 0; i < std::clamp<std::size_t>(words.size(), needed, 3); ++i) {
        const auto number = i < words.size() ? parseNumber(words[i]) : std::nullopt;
        if (!number)
            return std::nullopt;
        vector[static_cast<int>(i)] = *number;
    }
    return vector;
}

std::optional<std::vector<ObjHandlers::Reference>> parseReferences(const std::string& text) {
    std::vector<ObjHandlers::Reference> references;
    for (const std::string& word : wordsOf(text)) {
        auto fields = split(word, '/');
        fields.resize(3);
        const auto vertex = parseNumber(fields[0]);
        const auto texture = parseNumber(fields[1]);
        const auto normal = parseNumber(fields[2]);
        if (!vertex || (!texture && !fields[1].empty()) || (!normal && !fields[2].empty()))
            return std::nullopt;
        references.push_back({*vertex, texture, normal});
    }
    return references;
}

bool isOneOf(std::string_view keyword, std::initializer_list<std::string_view> keywords) {
    return std::ranges::count(keywords, keyword) > 0;
}

// Hands on what has been parsed, if it could be.
template <class T, class Use>
Handled with(const std::optional<T>& parsed, Use use) {
    if (!parsed)
        return tl::unexpected(std::string());
    return use(*parsed);
}

Handled readLibraryStatement(const Statement& statement, const std::string& folder, ObjHandlers& handlers) {
    const std::string& keyword = statement.keyword;
    const auto set = [&](const auto& value) { return handlers.material_attr(keyword, value); };
    if (isOneOf(keyword, {"ka", "kd", "ks"}))
        return with(parseVector(statement.text, 3), set);
    if (isOneOf(keyword, {"illum", "ns", "d", "tr"}))
        return with(parseNumber(statement.text), set);
    if (keyword == "newmtl")
        return handlers.material_def(statement.text);
    if (isOneOf(keyword, {"map_ka", "map_kd", "map_ks", "map_ns", "map_d", "map_bump", "bump", "disp", "decal"}))
        return set(folder + statement.text);
    return {};
}

Handled readModelStatement(const Statement& statement, ObjHandlers& handlers) {
    const std::string& keyword = statement.keyword;
    const std::string& text = statement.text;
    if (keyword == "v")
        return with(parseVector(text, 3), [&](glm::dvec3 value) { return handlers.vertex(value); });
    if (keyword == "vn")
        return with(parseVector(text, 3), [&](glm::dvec3 value) { return handlers.normal(value); });
    if (keyword == "vt")
        return with(parseVector(text, 1), [&](glm::dvec3 value) { return handlers.texcoord(value); });
    if (keyword == "l")
        return with(parseReferences(text), [&](const auto& points) { return handlers.line(points); });
    if (keyword == "f")
        return with(parseReferences(text), [&](const auto& corners) { return handlers.face(corners); });
    if (keyword == "s") {
        return with(trim(text) == "off" ? 0 : parseNumber(text), [&](double number) {
            return handlers.smoothing_group(number == 0 ? std::nullopt : std::optional(number));
        });
    }
    if (keyword == "g")
        return handlers.group(wordsOf(text));
    if (keyword == "usemtl")
        return handlers.material(text);
    return {};
}

} // namespace

std::string ObjStatement::error(std::string_view reason) const {
    if (isParseError(reason))
        return std::string(reason);
    return fmt::format("{}\"{}\", line {}, \"{}\"{}{}", kParseError, file, line, text, reason.empty() ? "" : "\n",
                       reason);
}

std::vector<std::string_view> makeLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t from = 0; from <= text.size();) {
        const Line line = lineAt(text, from);
        lines.push_back(line.text);
        from = line.next;
    }
    return lines;
}

bool isParseError(std::string_view text) {
    return text.starts_with(kParseError);
}

Result<> parseObj(const std::string& name, ObjHandlers& handlers) {
    const std::string folder = name.substr(0, name.find_last_of("/\\") + 1);
    const StatementFile model(name);
    // A library is read once however often the model names it, and its statements are handed over, and spent, each
    // time.
    std::map<std::string, StatementFile, std::less<>> libraries;
    return model.readEach([&](const Statement& statement) -> Handled {
        if (auto checked = handlers.check_function(model.at(statement)); !checked)
            return checked;
        if (statement.keyword != "mtllib")
            return readModelStatement(statement, handlers);
        const std::string path = folder + statement.text;
        auto library = libraries.find(path);
        if (library == libraries.end())
            library = libraries.try_emplace(path, path).first;
        // A library's statement fails with its own error, which the model's statement passes on as it is.
        return library->second.readEach(
            [&](const Statement& inLibrary) { return readLibraryStatement(inLibrary, folder, handlers); });
    });
}

} // namespace vosa::content
