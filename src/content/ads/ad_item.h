#pragma once

#include "data/records/record.h"

namespace vosa::content {

// One ad of the feed. Its package and its splash picture are kept in the documents folder under the package's digest.
struct AdItem {
    // Reads the four members that are texts; the others are left empty.
    static AdItem of(const data::Json& item);

    // Only a digest makes names of files, so an item without one has neither.
    bool hasDigest() const;
    std::string packageFile() const { return md5 + ".zip"; }
    std::string splashFile() const { return md5 + ".jpg"; }

    std::string name;   // what the log and the player call it
    std::string md5;    // of the package
    std::string zip;    // the package's https address
    std::string splash; // the picture's address
};

} // namespace vosa::content
