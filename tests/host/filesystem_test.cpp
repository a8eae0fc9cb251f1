/*
 * Checks paths, file handles and folder operations under the documents and resources roots against
 * a real file system. Paths are resolved below their root, and names that would leave it must fail
 * in each operation tried. Host tests look at the disk directly through host.documents, so they do
 * not rely on the code under test to confirm itself. Some change process-wide state, such as the
 * file size limit, and have to put it back.
 */
#include "host/file_handle.h"
#include "host/filesystem_utils.h"
#include "support/host_test.h"

#include <sys/resource.h>

#include <csignal>

namespace vosa::host {
namespace {

namespace fs = std::filesystem;
using test::errorOf;
using Files = test::HostTest;

TEST(FilesystemUtils, JoinsAndSplitsAtOneSlash) {
    using namespace filesystem_utils;
    // One slash at most is dropped on either side of the joint, so a// and b give a//b. An empty
    // side adds no slash.
    for (const auto& [left, right, joined] : std::initializer_list<std::array<const char*, 3>>{
             {"", "b", "b"}, {"a", "", "a"}, {"a/", "/b", "a/b"}, {"a//", "b", "a//b"}})
        EXPECT_EQ(join(left, right), joined);
    for (const auto& [path, directory, last] : std::initializer_list<std::array<const char*, 3>>{
             {"a/b/c.txt", "a/b", "c.txt"}, {"c.txt", "", "c.txt"}, {"/c.txt", "", "c.txt"}, {"a/", "a", ""}})
        EXPECT_EQ(filesystem_utils::split(path), (SplitPath{directory, last}));
}

TEST_F(Files, OpeningMakesPrivateFoldersAndFiles) {
    const Path path = documents("x/y/z.json");
    EXPECT_EQ(errorOf(path.open(OpenMode::read)), "Could not open file: '" + path.fullpath() + "'");
    // The failed read has still made the parent folders, open to their owner alone.
    EXPECT_EQ(fs::status(host.documents / "x/y").permissions(), fs::perms::owner_all);

    ASSERT_TRUE(path.open(OpenMode::write));
    ASSERT_TRUE(documents("whole").writeAll("text"));
    for (const char* name : {"x/y/z.json", "whole"})
        EXPECT_EQ(fs::status(host.documents / name).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_EQ(errorOf(documents("whole/b.txt").open(OpenMode::write)),
              "Could not create parent directories: Path refers to a file: 'whole'");
    EXPECT_EQ(errorOf(documents("/").open(OpenMode::read)), "Filename is empty");
}

TEST_F(Files, AHandleReadsExactlyWhatIsAskedAndClosesOnce) {
    // Formats an empty string to a width of 5000, which gives 5000 spaces before the end.
    const std::string content = fmt::format("{:5000}end", "");
    host.documents.write("file", content);
    auto file = documents("file").open(OpenMode::read).value();
    EXPECT_EQ(FileHandle::fileHandleCount(), 1);
    EXPECT_EQ(file->read(5000), content.substr(0, 5000));
    EXPECT_EQ(file->size(), content.size());
    // Asking for the size in between must not move the reading position.
    EXPECT_EQ(file->read(3), "end");
    // An absurd length has to come back as an error, not as a failed allocation.
    EXPECT_EQ(errorOf(file->read(SIZE_MAX)), "Error while reading file.");
    EXPECT_TRUE(file->close() && file->close());
    EXPECT_EQ(errorOf(file->size()), "File has been closed");
    // The count falls on close, not when the handle is destroyed, and the second close has not
    // lowered it again.
    EXPECT_EQ(FileHandle::fileHandleCount(), 0);

    file = documents("file").open(OpenMode::write).value();
    // Writes three bytes from offset 2, which is cde. The next call would need bytes 4 to 6 of a
    // six byte text and must write nothing.
    EXPECT_TRUE(file->writeChunk("abcdef", 2, 3));
    EXPECT_FALSE(file->writeChunk("abcdef", 4, 3));
    // Destroying the handle closes the file, so its content can be read back.
    file.reset();
    EXPECT_EQ(documents("file").readAll(), "cde");
}

TEST_F(Files, AWholeWriteThatFailsLeavesTheOldFileAndNoOther) {
    const Path store = documents("store.json");
    ASSERT_TRUE(store.writeAll("old"));

    // A limit on the size of files stands in for a full disk.
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered; with the hard one untouched it can be raised again below.
    const rlimit small{100, limit.rlim_max};
    // By default this signal ends the process. Ignored, it lets the write fail with an error that
    // the code can report.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const Result<> written = store.writeAll(std::string(1000, 'n'));
    // Restored before the checks, so that a failing one cannot leave the limit in place for later
    // tests.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, handler);

    EXPECT_EQ(errorOf(written), "Error while writing to a file");
    EXPECT_EQ(store.readAll(), "old");
    // The single entry shows that no half-written file was left next to the old one.
    EXPECT_EQ(documents("").list(), std::vector{store});
}

TEST_F(Files, NoNameLeavesItsRoot) {
    const test::TempFolder outside;
    outside.write("secret", "text");
    host.documents.write("inside", "text");
    const std::string folder = "../" + outside.path().filename().string();

    // The second name holds a zero byte. A C call would stop there and reach the existing file
    // called inside, so the length is given explicitly.
    for (const std::string& name : {folder + "/secret", std::string("inside\0x", 8)}) {
        const Path path = documents(name);
        // The chain stops at the first operation that succeeds, and that fails the test; to pass,
        // each of them has to be refused.
        EXPECT_FALSE(path.exists() || *path.isFile() || path.readAll() || path.writeAll("x") || path.removeFile() ||
                     path.renameTo(documents("taken")) || documents("inside").renameTo(path));
    }
    EXPECT_FALSE(documents(folder).list() || documents(folder).removeTree() || documents(folder + "/new").createDirs());
    EXPECT_FALSE(resources("../CMakeCache.txt").exists() || resources("../CMakeCache.txt").readAll());
    EXPECT_EQ(outside.read("secret") + host.documents.read("inside"), "texttext");
}

TEST_F(Files, RemovingATreeFollowsNoLink) {
    const test::TempFolder outside;
    outside.write("kept", "text");
    host.documents.write("tree/a/b.txt", "text");
    fs::create_directory_symlink(outside.path(), host.documents / "tree/link");

    // A trailing slash or dot makes the system look through a link to its folder, so these
    // spellings must be refused as well as the plain link.
    for (const std::string name : {"tree/link", "tree/link/", "tree/link/.", "tree/a/b.txt"})
        EXPECT_EQ(errorOf(documents(name).removeTree()), "Invalid parameter, not a directory: " + name);
    EXPECT_EQ(documents("tree").list([](const Path& path) { return path.name() == "a"; }),
              std::vector{documents("tree/a")});

    // The link inside the tree goes with it, but the folder it points to keeps its file.
    EXPECT_TRUE(documents("tree").removeTree());
    EXPECT_FALSE(documents("tree").exists());
    EXPECT_EQ(outside.read("kept"), "text");
}

TEST(Assets, AreReadOnlyAndHoldTheGivenCaBundle) {
    const test::TempFolder folder;
    folder.write("assets/empty", "");
    test::TestHost host({.resources = folder / "assets", .caBundle = folder.write("ca.pem", "certificates")});
    const Runtime runtime(host.handOver);

    // The bundle handed to the host appears among the resources under this name, though the assets
    // folder has no such file.
    EXPECT_EQ(resources("ca-bundle.crt").readAll(), "certificates");
    // An empty asset is a valid, empty text and must not be mistaken for a missing one.
    EXPECT_EQ(resources("empty").readAll(), "");
    EXPECT_EQ(resources("a/b").fullpath(), "file:///android_asset/a/b");
    EXPECT_EQ(errorOf(resources("missing").readAll()), "Could not open resource: 'missing'");
    EXPECT_EQ(errorOf(resources("empty").open(OpenMode::write)), "Resources are read only files on android.");
    EXPECT_EQ(errorOf(resources("empty").removeFile()), "Operation not supported");
    EXPECT_EQ(errorOf(resources("empty").isDir()), "Operation not supported");
}

} // namespace
} // namespace vosa::host
