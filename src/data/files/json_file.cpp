/*
 * Reads a JSON document from a file or a given text, and writes it back to the documents folder.
 * Text that cannot be parsed ends as a null document with a description of the error, and saving a
 * null document writes nothing. A file that could not be read is therefore not replaced by an
 * empty one through the plain save().
 */
#include "data/files/json_file.h"

#include "host/file_handle.h"
#include "host/filesystem.h"
#include "host/log.h"
#include "scene/asset_source.h"

namespace vosa::data {
namespace {

// Builds nothing, and keeps the first error of the text.
struct FirstError final : nlohmann::json_sax<Json> {
    // Every event returns true to keep the reading going; only parse_error() returns false, which
    // stops it at the first error.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& wrong) override {
        error = wrong.what();
        return false;
    }

    std::string error;
};

} // namespace

JsonFile JsonFile::open(std::string filename) {
    const host::Path document = host::documents(filename);
    return parse(std::move(filename),
                 !scene::AssetScope::zipfile() && document.exists() ? document.readAll() : scene::readAsset(filename));
}

JsonFile JsonFile::parse(std::string filename, const Result<std::string>& text) {
    // A store holds what the gateway sent some levels further down.
    Json json = parseJson(text.value_or(""), 2 * kDeepestNesting);
    std::string error;
    // A text that is missing or empty also fails to parse, but it gets no error, so the caller can
    // tell it from a damaged one.
    if (json.is_discarded() && text && !text->empty()) {
        // Read again for what is wrong and where, such as a number beyond any double or half of a surrogate pair.
        FirstError found;
        Json::sax_parse(*text, &found);
        // The second reading has no limit on nesting. If it finds nothing wrong, the depth must
        // have been what stopped the first.
        error =
            fmt::format("{} is not JSON: {}", filename, found.error.empty() ? "it is nested too deeply" : found.error);
    }
    if (json.is_discarded() || json.is_null()) {
        host::log("WARNING: opening empty json\t{}", filename);
        // A discarded value becomes null, so that save() has one case to check.
        json = nullptr;
    }
    return {std::move(filename), std::move(json), std::move(error)};
}

Result<> JsonFile::save() const {
    // Reports success, as having nothing to write is not a failure.
    if (json.is_null())
        return {};
    return save(jsonText(json));
}

Result<> JsonFile::save(std::string_view text) const {
    auto written = host::documents(filename).writeAll(text);
    if (!written && !host::isForWantOfRoom(written.error()))
        host::logError("Could not save {}: {}", filename, written.error());
    return written;
}

} // namespace vosa::data
