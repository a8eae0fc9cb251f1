#pragma once

#include <string>

namespace vosa::host {

// Keeps a folder out of the device's backups.
class iPhoneFunctions { // NOLINT(readability-identifier-naming): spelt as the device is
public:
    virtual ~iPhoneFunctions() = default;

    virtual bool excludeDirectoryFromBackup(const std::string& fullpath, bool exclude) = 0;
};

} // namespace vosa::host
