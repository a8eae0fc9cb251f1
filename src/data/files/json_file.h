#pragma once

#include "base/result.h"
#include "data/records/record.h"

#include <nlohmann/json.hpp>

namespace vosa::data {

// A JSON file, read whole and written whole.
struct JsonFile {
    // From the package that is being built, or else from the documents folder, or else from the assets.
    static JsonFile open(std::string filename);
    // The document of a text read already, or of none.
    static JsonFile parse(std::string filename, const Result<std::string>& text);

    // To the documents folder, atomically. A failure leaves the old file, and is logged unless it is for want of room,
    // which the caller tells of.
    Result<> save() const;
    // The same, with the text of `json` made already.
    Result<> save(std::string_view text) const;

    std::string filename;
    Json json;         // null for a file that is missing, empty or not JSON; then nothing is saved
    std::string error; // for a file that is not JSON, what is wrong and where
};

} // namespace vosa::data
