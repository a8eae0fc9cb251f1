/*
 * Writes each usage report as one line of JSON and starts a new file when the cap would be passed.
 * The public methods only name the fields; append adds tracker and time, then picks between
 * appending and rotating.
 */
#include "desktop/services/analytics_file.h"

#include "host/file_handle.h"

#include <nlohmann/json.hpp>

namespace vosa::desktop {

void AnalyticsFile::sendAppView(std::string_view screen) {
    append({{"type", "view"}, {"screen", screen}});
}

void AnalyticsFile::sendTiming(std::string_view category, Duration time, std::string_view name,
                               std::string_view label) {
    append({{"type", "timing"}, {"category", category}, {"ms", time.count()}, {"name", name}, {"label", label}});
}

void AnalyticsFile::sendEvent(std::string_view category, std::string_view action, std::string_view label,
                              double value) {
    append({{"type", "event"}, {"category", category}, {"action", action}, {"label", label}, {"value", value}});
}

void AnalyticsFile::append(nlohmann::ordered_json report) {
    report["tracker"] = trackerId_;
    report["at"] = toEpochMs(clock_.timestamp());
    // Invalid UTF-8 is replaced, since dump would otherwise throw on it.
    const std::string line = report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::error_code missing;
    const std::size_t size = std::filesystem::file_size(file_, missing);
    // The new line counts too: with a cap of 262144 and a file of 262100 bytes, 44 more still fit
    // and 45 do not.
    if (!missing && size + line.size() <= cap_) {
        // A report that finds no room on the disk is not kept.
        host::appendWhole(file_, line);
        return;
    }
    // The first report also comes here, as there is no file yet. The rename then fails, which is
    // ignored, and the line starts the file.
    std::filesystem::rename(file_, file_.string() + ".old", missing);
    host::replaceFile(file_, line);
}

} // namespace vosa::desktop
