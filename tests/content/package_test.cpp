#include "content/package_test.h"

#include "base/strings.h"
#include "data/files/savecert.h"
#include "scene/frame_driver.h"
#include "scene/rectangle.h"
#include "scene/scene.h"

#include <fstream>

namespace vosa::content {
namespace {

class FakePackage final : public RunningPackage {
public:
    FakePackage(std::shared_ptr<scene::Node> node, std::shared_ptr<int> closed)
        : node_(std::move(node)), closed_(std::move(closed)) {}

    ~FakePackage() override {
        // The node may never have been added, or may already be removed, so it can have no parent.
        // node_ keeps it alive while the parent lets go of it.
        if (scene::Node* parent = node_->parent())
            parent->detach(*node_);
        ++*closed_;
    }

    const std::shared_ptr<scene::Node>& node() const override { return node_; }

private:
    std::shared_ptr<scene::Node> node_;
    std::shared_ptr<int> closed_;
};

struct Program {
    explicit Program(const host::HandOver& handOver) : runtime(handOver) { data::saveCertFile(); }

    host::Runtime runtime;
    scene::Scene scene;
    scene::FrameDriver frames{[] { return scene::make<scene::Node>("root"); }};
};

Result<std::shared_ptr<scene::Node>> build(std::string_view script) {
    const auto words = split(trim(script), ' ');
    if (words.front() == "fail")
        return failure("a script error");
    // A rectangle without exactly three levels falls through to the empty node, and a level that
    // is no number counts as 0.
    if (words.front() == "rectangle" && words.size() == 4) {
        const auto level = [&](int i) { return parseNumber(words[i]).value_or(0) / 255; };
        return scene::make<scene::Rectangle>(scene::screenSize(), Color{level(1), level(2), level(3)});
    }
    if (words.front() == "read" && words.size() == 2) {
        if (auto read = scene::readAsset(std::string(words[1])); !read)
            return failure(read);
    }
    return scene::make<scene::Node>(std::string(script));
}

} // namespace

Result<std::unique_ptr<RunningPackage>> FakeRuntime::run(const PackageModule& module) {
    // Noted before the script is built, so a run that fails is counted as well.
    chunks.push_back(module.chunkName);
    // Open until run returns, so a "read" script finds its files in this archive, and the earlier
    // source is back afterwards.
    const scene::AssetScope scope(module.archive);
    sawArchive.push_back(scene::AssetScope::zipfile() == module.archive);
    return build(module.source).map([this](std::shared_ptr<scene::Node> node) -> std::unique_ptr<RunningPackage> {
        return std::make_unique<FakePackage>(std::move(node), closed);
    });
}

PackageTest::PackageTest() {
    driver.start(test::running<Program>);
}

std::string PackageTest::stored(const std::string& bytes) {
    const std::string name = md5Hex(bytes) + ".zip";
    driver.host.documents.write(name, bytes);
    return name;
}

std::string PackageTest::offered(const std::string& name, const std::string& bytes) {
    const auto folder = driver.gateway().adsFolder();
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // address is given out.
    std::ofstream(folder / name, std::ios::binary) << bytes;
    return origin + "/ads/" + name;
}

std::map<std::string, std::string> PackageTest::documents() const {
    std::map<std::string, std::string> files;
    const auto& root = driver.host.documents.path();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // Folders are left out, so a test can place one in the way without changing the result.
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), root)] =
                driver.host.documents.read(relative(entry.path(), root));
    }
    return files;
}

} // namespace vosa::content
