// Renders the app's pictures from their sources, as a step of the build.

#include "artwork/canvas.h"
#include "artwork/contact_sheet.h"
#include "artwork/files.h"
#include "artwork/manifest.h"

#include <fmt/format.h>

#include <atomic>
#include <future>
#include <regex>
#include <thread>

namespace vosa::artwork {
namespace {

namespace fs = std::filesystem;

constexpr int kLargestTextureSide = 2048;
constexpr std::string_view kUsage = "usage: vosa_artwork render SOURCES GLYPHS OUTPUT CACHE\n"
                                    "       vosa_artwork sheet SOURCES GLYPHS SHEET.png NAME_PATTERN\n";

// The cache holds the document that each picture was last rendered from.
void renderIfChanged(const Picture& picture, const fs::path& output, const fs::path& cache) try {
    const fs::path file = output / picture.name;
    const fs::path lastRendered = cache / (picture.name + ".svg");
    // Both files must exist and the document must be unchanged, so deleting either one forces a
    // new rendering.
    if (fs::exists(file) && fs::exists(lastRendered) && readFile(lastRendered) == picture.svg)
        return;

    const Canvas canvas(picture.svg);
    if (std::max(canvas.width(), canvas.height()) > kLargestTextureSide)
        throw std::runtime_error("too large for a texture");
    canvas.save(file);
    // Written last, so that after a failed rendering or save the cache does not claim success and
    // the next run tries again.
    writeFile(lastRendered, picture.svg);
} catch (const std::exception& error) {
    // The errors from below do not say which picture they concern, so the name is added here.
    throw std::runtime_error(fmt::format("{}: {}", picture.name, error.what()));
}

void renderAll(const std::vector<Picture>& pictures, const fs::path& output, const fs::path& cache) {
    std::atomic<size_t> next = 0;
    // hardware_concurrency() may return 0, and at least one worker is needed.
    std::vector<std::future<void>> workers(std::max(1u, std::thread::hardware_concurrency()));
    for (auto& worker : workers) {
        worker = std::async(std::launch::async, [&] {
            // The atomic increment hands each index to one worker only, so no two render the same
            // picture.
            for (size_t index = next++; index < pictures.size(); index = next++)
                renderIfChanged(pictures[index], output, cache);
        });
    }
    // get() rethrows what a worker threw. The remaining futures then wait for their threads as
    // they are destroyed, so the locals captured by reference outlive every worker.
    for (auto& worker : workers)
        worker.get();
}

void saveSheet(std::vector<Picture> pictures, const fs::path& file, const std::regex& pattern) {
    // The pattern may match any part of the name. The list is the function's own copy, so erasing
    // does not touch the caller's.
    std::erase_if(pictures, [&](const Picture& picture) { return !std::regex_search(picture.name, pattern); });
    // save() creates the parent folder, and a bare file name has none. The absolute path supplies
    // it.
    Canvas(contactSheet(pictures)).save(fs::absolute(file));
}

int run(const std::vector<std::string>& arguments) {
    // The command and its four operands make five.
    if (arguments.size() != 5 || (arguments[0] != "render" && arguments[0] != "sheet")) {
        fmt::print(stderr, "{}", kUsage);
        return 2;
    }
    const std::vector<Picture> pictures = readManifest({.sources = arguments[1], .glyphs = arguments[2]});
    if (arguments[0] == "render")
        renderAll(pictures, arguments[3], arguments[4]);
    else
        saveSheet(pictures, arguments[3], std::regex(arguments[4]));
    return 0;
}

} // namespace
} // namespace vosa::artwork

// The exit status is 0 for success, 1 for a failure reported below and 2 for wrong usage.
int main(int argc, char** argv) try {
    return vosa::artwork::run({argv + 1, argv + argc});
} catch (const std::exception& error) {
    fmt::print(stderr, "vosa_artwork: {}\n", error.what());
    return 1;
}
