#pragma once

#include "host/location.h"

#include <filesystem>

namespace vosa::desktop {

// Where the phone is: a setting, or else what a file says at this moment. Having no fix is fine. Any thread may ask.
class PositionSource {
public:
    PositionSource(std::string setting, std::filesystem::path file)
        : setting_(std::move(setting)), file_(std::move(file)) {}

    std::optional<host::Location> fix() const;
    const std::filesystem::path& file() const { return file_; }

private:
    std::string setting_;
    std::filesystem::path file_;
};

// Reads "latitude,longitude", with the accuracy after them or not.
std::optional<host::Location> parsePosition(std::string_view text);

// The source as the app asks for it.
class SourceLocationManager final : public host::LocationManager {
public:
    explicit SourceLocationManager(const PositionSource& source) : source_(source) {}

    std::vector<std::string> getProviders() override { return {kProvider}; }

private:
    static constexpr const char* kProvider = "gps";

    std::optional<host::Location> lastFix(const std::string& provider) override {
        return provider == kProvider ? source_.fix() : std::nullopt;
    }

    const PositionSource& source_;
};

} // namespace vosa::desktop
