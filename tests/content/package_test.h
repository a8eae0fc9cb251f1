#pragma once

#include "content/packages/package_check.h"
#include "content/packages/package_runtime.h"
#include "support/online_driver.h"
#include "support/sample_files.h"

namespace vosa::content {

// Runs a package whose script is a line of words in place of code, with the package as the source of its files:
//   "rectangle R G B"  a full-screen rectangle of that colour
//   "read ENTRY"       reads that file by name, which must succeed, and builds an empty node
//   "fail"             fails, as a script with an error does
// Any other text builds an empty node named by it.
class FakeRuntime final : public PackageRuntime {
public:
    Result<std::unique_ptr<RunningPackage>> run(const PackageModule& module) override;

    std::vector<std::string> chunks;                        // the name of each that was run
    std::vector<bool> sawArchive;                           // whether its files came from its archive while it ran
    std::shared_ptr<int> closed = std::make_shared<int>(0); // how many packages have been closed
};

// A scene with nothing in it but an empty root, a stand-in for the servers, and the fake runtime.
class PackageTest : public testing::Test {
protected:
    PackageTest();

    // Stores the bytes in the documents folder under their digest, and gives the name.
    std::string stored(const std::string& bytes);

    // Has the stand-in serve a file from its ads folder, and gives its address.
    std::string offered(const std::string& name, const std::string& bytes);
    std::string offered(const std::string& package) { return offered(md5Hex(package) + ".zip", package); }

    // Each file of the documents folder, with its content.
    std::map<std::string, std::string> documents() const;

    static std::string packageOf(std::string_view script) { return test::archiveOf({{"main.lua", script}}); }

    FakeRuntime scripts;
    test::OnlineDriver driver;
    const std::string origin = driver.gateway().origin();
};

} // namespace vosa::content
