#include "content/models/obj_parser.h"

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

// A file's statements, which tell where they stand.
struct StatementFile {
    ObjStatement at(const Statement& statement) const { return {name, statement.line, statement.text}; }

    std::string name;
    std::vector<Statement> statements;
};

// Far more than the largest model a package shows, whose ten thousand faces take about a megabyte. A larger file is
// not parsed.
constexpr std::size_t kLargestFile = 16 << 20;

// Reading the statements is charged as sized work (base/resource_account.h), this many bytes for each byte of the
// file, about what it costs beside decoding a picture.
constexpr std::size_t kWorkPerByte = 8;

std::string readText(const std::string& name) {
    auto text = readContentFile(name);
    if (text && text->size() > kLargestFile) {
        host::logError("ERROR: the file {} has {} bytes, more than {}", name, text->size(), kLargestFile);
        return "";
    }
    if (!text)
        host::logError("ERROR: could not load file: {}", name);
    return text ? std::move(*text) : "";
}

// A keyword counts only with a blank after it.
StatementFile readStatements(std::string name) {
    if (scene::AssetScope::zipfile())
        name = replaceAll(name, "./", "");
    const std::string text = replaceAll(readText(name), "\r\n", "\n");
    ResourceAccount::SizedWork work;
    work.made(text.size() * kWorkPerByte);

    StatementFile file{std::move(name), {}};
    std::string joined;
    int number = 0;
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t to = std::min(text.find('\n', from), text.size());
        const std::string_view line = std::string_view(text).substr(from, to - from);
        from = to + 1;
        ++number;
        joined += line;
        if (line.ends_with('\\')) {
            joined.back() = ' ';
            continue;
        }
        const std::string whole = std::exchange(joined, {});
        const std::size_t start = whole.find_first_not_of(" \t");
        const std::size_t end = whole.find_first_of(" \t", start);
        if (end == std::string::npos || whole[end] != ' ')
            continue;
        std::string keyword = asciiLower(whole.substr(start, end - start));
        std::string rest = whole.substr(std::min(whole.find_first_not_of(' ', end), whole.size()));
        file.statements.push_back({std::move(keyword), std::move(rest), number});
    }
    return file;
}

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

// The first statement of the file that is wrong.
template <class Read>
Result<> readEach(const StatementFile& file, Read read) {
    for (const Statement& statement : file.statements) {
        if (const Result<> handled = read(statement); !handled)
            return failure("{}", file.at(statement).error(handled.error()));
    }
    return {};
}

} // namespace

std::string ObjStatement::error(std::string_view reason) const {
    if (isParseError(reason))
        return std::string(reason);
    return fmt::format("{}\"{}\", line {}, \"{}\"{}{}", kParseError, file, line, text, reason.empty() ? "" : "\n",
                       reason);
}

bool isParseError(std::string_view text) {
    return text.starts_with(kParseError);
}

Result<> parseObj(const std::string& name, ObjHandlers& handlers) {
    const std::string folder = name.substr(0, name.find_last_of("/\\") + 1);
    const StatementFile model = readStatements(name);
    // A library is read once however often the model names it, and its statements are handed over each time.
    std::map<std::string, StatementFile, std::less<>> libraries;
    return readEach(model, [&](const Statement& statement) -> Handled {
        if (auto checked = handlers.check_function(model.at(statement)); !checked)
            return checked;
        if (statement.keyword != "mtllib")
            return readModelStatement(statement, handlers);
        const std::string path = folder + statement.text;
        auto library = libraries.find(path);
        if (library == libraries.end())
            library = libraries.emplace(path, readStatements(path)).first;
        // A library's statement fails with its own error, which the model's statement passes on as it is.
        return readEach(library->second,
                        [&](const Statement& inLibrary) { return readLibraryStatement(inLibrary, folder, handlers); });
    });
}

} // namespace vosa::content
