#pragma once

#include "host/filesystem.h"

namespace vosa::content {

// An entry of the package that is being built, or else a document, or else an asset.
Result<std::string> readContentFile(const std::string& name);

// The host's player reads only files, so a package's video is copied to the document of its name. Of several entries
// that have the name in theirs the last counts, and with none the document is left as it is. It fails for a name that
// is not a video's to take.
Result<host::Path> unpackVideo(const std::string& name);

// Why a package's video could not be copied, in one line of the log; a reason that names a long name is cut.
void logUnpackFailure(const std::string& reason);

} // namespace vosa::content
