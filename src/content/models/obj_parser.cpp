#include "content/models/obj_parser.h"

#include "base/strings.h"
#include "content/files.h"
#include "host/log.h"
#include "scene/asset_source.h"

#include <sstream>

namespace vosa::content {
namespace {

using Words = std::vector<std::string>;

struct Statement {
    std::string keyword; // in lower case
    std::string text;
    std::string error; // what to report if it is wrong
};

std::string readText(const std::string& name) {
    auto text = readContentFile(name);
    if (!text)
        host::logError("ERROR: could not load file: {}", name);
    return text ? std::move(*text) : "";
}

// A keyword counts only with a blank after it.
std::vector<Statement> readStatements(std::string name) {
    if (scene::AssetScope::zipfile())
        name = replaceAll(name, "./", "");
    const std::string text = replaceAll(readText(name), "\r\n", "\n");

    std::vector<Statement> statements;
    std::string joined;
    for (int number = 0; const std::string_view line : split(text, '\n')) {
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
        const std::string rest = whole.substr(std::min(whole.find_first_not_of(' ', end), whole.size()));
        statements.push_back({asciiLower(whole.substr(start, end - start)), rest,
                              fmt::format(R"(error reading file "{}", line {}, "{}")", name, number, whole)});
    }
    return statements;
}

Words wordsOf(const std::string& text) {
    std::istringstream stream(text);
    return {std::istream_iterator<std::string>(stream), {}};
}

// Those that are missing beyond the needed ones are 0.
std::optional<glm::vec3> parseVector(const std::string& text, std::size_t needed) {
    const Words words = wordsOf(text);
    glm::vec3 vector{};
    for (std::size_t i = 0; i < std::clamp<std::size_t>(words.size(), needed, 3); ++i) {
        const auto number = i < words.size() ? parseNumber(words[i]) : std::nullopt;
        if (!number)
            return std::nullopt;
        vector[static_cast<int>(i)] = static_cast<float>(*number);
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
bool with(const std::optional<T>& parsed, Use use) {
    if (parsed)
        use(*parsed);
    return parsed.has_value();
}

bool readLibraryStatement(const Statement& statement, const std::string& folder, ObjHandlers& handlers) {
    const std::string& keyword = statement.keyword;
    const auto set = [&](const auto& value) { handlers.material_attr(keyword, value); };
    if (isOneOf(keyword, {"ka", "kd", "ks"}))
        return with(parseVector(statement.text, 3), set);
    if (isOneOf(keyword, {"illum", "ns", "d", "tr"}))
        return with(parseNumber(statement.text), set);

    if (keyword == "newmtl")
        handlers.material_def(statement.text);
    else if (isOneOf(keyword, {"map_ka", "map_kd", "map_ks", "map_ns", "map_d", "map_bump", "bump", "disp", "decal"}))
        set(folder + statement.text);
    return true;
}

bool readModelStatement(const Statement& statement, ObjHandlers& handlers) {
    const auto& [keyword, text, error] = statement;
    if (keyword == "v")
        return with(parseVector(text, 3), [&](glm::vec3 value) { handlers.vertex(value); });
    if (keyword == "vn")
        return with(parseVector(text, 3), [&](glm::vec3 value) { handlers.normal(value); });
    if (keyword == "vt")
        return with(parseVector(text, 1), [&](glm::vec3 value) { handlers.texcoord(value); });
    if (keyword == "l")
        return with(parseReferences(text), [&](const auto& points) { handlers.line(points); });
    if (keyword == "f") {
        const auto corners = parseReferences(text);
        return corners && handlers.face(*corners);
    }
    if (keyword == "s") {
        return with(trim(text) == "off" ? 0 : parseNumber(text), [&](double number) {
            handlers.smoothing_group(number == 0 ? std::nullopt : std::optional(number));
        });
    }
    if (keyword == "g")
        handlers.group(wordsOf(text));
    return keyword != "usemtl" || handlers.material(text);
}

} // namespace

Result<> parseObj(const std::string& name, ObjHandlers& handlers) {
    const std::string folder = name.substr(0, name.find_last_of("/\\") + 1);
    for (const Statement& statement : readStatements(name)) {
        if (statement.keyword == "mtllib") {
            for (const Statement& inLibrary : readStatements(folder + statement.text)) {
                if (!readLibraryStatement(inLibrary, folder, handlers))
                    return failure("{}", inLibrary.error);
            }
        } else if (!readModelStatement(statement, handlers)) {
            return failure("{}", statement.error);
        }
    }
    return {};
}

} // namespace vosa::content
