#pragma once

#include <string>

namespace vosa::data {

// Copies the CA bundle from the assets to the documents folder, where the HTTP client can read it, unless the copy is
// there and up to date. iOS has no need of it.
void saveCertFile();

// The copy's full path. iOS has its own trust store, for which the path is normally empty.
std::string caBundlePath();

} // namespace vosa::data
