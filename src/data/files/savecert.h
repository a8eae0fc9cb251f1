#pragma once

#include "data/net/http.h"

namespace vosa::data {

// Copies the CA bundle from the assets to the documents folder, where the HTTP client can read it, unless the copy is
// there and up to date. iOS has no need of it.
void saveCertFile();

// The copy, or, where it could not be made (on a full disk, say), the bundle read from the assets. iOS has its own
// trust store, for which the path is normally empty.
CaBundle caBundle();

} // namespace vosa::data
