#include "content/package_test.h"
#include "content/packages/url_zip_object.h"
#include "content/packages/url_zip_object_2.h"
#include "content/packages/zip_object.h"
#include "scene/asset_source.h"

namespace vosa::content {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(PackageTest, AStoredPackageRunsItsFirstScriptAndClosesWithItsNode) {
    // The first entry in archive order with ".lua" in its name is the one to run: the picture is
    // passed over, a.lua comes before b.lua, and notes.lua.txt counts too. 10,000 entries are
    // still accepted; the next test shows that 10,001 are not.
    const struct {
        std::string archive;
        std::string entry;
        std::string built;
    } cases[] = {
        {test::archiveOf({{"images/logo.png", "png"}, {"a.lua", "a"}, {"b.lua", "b"}}), "a.lua", "a"},
        {test::archiveOf({{"notes.lua.txt", "notes"}, {"a.lua", "a"}}), "notes.lua.txt", "notes"},
        {test::crowdedArchive("many", 10'000), "main.lua", "many"},
    };
    for (const auto& [archive, entry, built] : cases) {
        const std::string name = stored(archive);
        const auto loader = driver.root().add<ZipObject>(host::documents(name));
        EXPECT_EQ(loader->identifier, fmt::format("zip_object({})", name));
        EXPECT_EQ(scripts.chunks.back(), fmt::format("zip_object({}):{}", name, entry));
        ASSERT_EQ(loader->children().size(), 1u);
        EXPECT_EQ(loader->content()->identifier, built);
        EXPECT_TRUE(scripts.sawArchive.back());
        // The archive is the source of files only during the run, and must not remain so for
        // whatever loads next.
        EXPECT_FALSE(scene::AssetScope::zipfile());

        // The test still holds the loader, so the package has to be closed by the removal and not
        // by the loader's destructor.
        const int closed = *scripts.closed;
        loader->removeSelf();
        driver.frame();
        EXPECT_EQ(*scripts.closed, closed + 1);
        EXPECT_THAT(loader->children(), IsEmpty());
    }
}

TEST_F(PackageTest, AHostileOrBrokenPackageBuildsNothingAndChangesNoFile) {
    const std::string tampered = [] {
        std::string bytes = packageOf("node");
        bytes.back() ^= 1;
        return bytes;
    }();
    // Gives the script that reads ../../users.json a real file to aim at; its run must fail all
    // the same, since names are looked up in the archive.
    driver.host.documents.write("users.json", R"({"items": []})");
    const struct {
        std::string name;
        std::string logged;
        bool runs = false; // and fails
    } cases[] = {
        {md5Hex(packageOf("node")) + ".zip", "does not match its digest"}, // holds other bytes, below
        {stored("not a zip"), "could not open the package"},
        {stored(test::archiveOf({})), "ERROR: zip filelist is empty: "},
        // Its directory is not read, which would take long.
        {stored(test::crowdedArchive("node", 10'001)), "The archive holds more than 10000 entries"},
        {"logo.zip", "could not open the package"},
        {md5Hex("missing") + ".zip", "could not open the package"},
        {stored(packageOf("fail")), "a script error", true},
        {stored(test::archiveOf({{"../../main.lua", "read ../../users.json"}})), "main.lua:", true},
    };
    // Replaces nothing: the first case only worked out the name of the whole package, and this
    // puts the altered bytes under it.
    driver.host.documents.write(cases[0].name, tampered);
    const std::string scriptless = stored(test::archiveOf({{"logo.png", "png"}}));
    const auto before = documents();

    for (const auto& [name, logged, runs] : cases) {
        // Packages refused for their name, digest or archive must not reach the runtime, while the
        // last two cases reach it once and fail there.
        const std::size_t runsBefore = scripts.chunks.size();
        driver.host.log.expectError(logged);
        const auto loader = driver.root().add<ZipObject>(host::documents(name));
        EXPECT_THAT(loader->children(), IsEmpty()) << name;
        EXPECT_EQ(scripts.chunks.size(), runsBefore + (runs ? 1 : 0)) << name;
        EXPECT_THAT(driver.host.log.lines().back(),
                    testing::AllOf(testing::HasSubstr(logged), testing::HasSubstr(name)));
        EXPECT_FALSE(scene::AssetScope::zipfile());
    }
    // Kept out of the cases because no error is expected in the log for it: a package with no
    // script simply builds nothing.
    EXPECT_THAT(driver.root().add<ZipObject>(host::documents(scriptless))->children(), IsEmpty());
    EXPECT_EQ(documents(), before);
}

// Does without the fixture, because the fixture's fake runtime would run the package.
TEST(PackageLoaders, WithNoRuntimeAPackageDoesNotRun) {
    test::Driver driver;
    const std::string package = test::archiveOf({{"main.lua", "node"}});
    const std::string name = md5Hex(package) + ".zip";
    driver.host.documents.write(name, package);
    driver.host.log.expectError("no script runtime to run zip_object(" + name + "):main.lua");
    EXPECT_THAT(driver.root().add<ZipObject>(host::documents(name))->children(), IsEmpty());
}

TEST_F(PackageTest, ADownloadedPackageRunsOnceItHasBeenDrawnAndIsToldOnce) {
    int completions = 0;
    const std::string package = packageOf("rectangle 255 0 0");
    const std::string address = offered(package);
    const auto loader = driver.root().add<UrlZipObject>(address, [&] { ++completions; });
    // Hidden nodes are not drawn, so the callback must not come however long the loader waits; the
    // first frame that shows it is enough.
    loader->visible = false;
    driver.pass(100ms);
    EXPECT_EQ(completions, 0);

    loader->visible = true;
    driver.frame();
    EXPECT_EQ(completions, 1);
    // A further frame draws the result, and must neither run the package again nor repeat the
    // callback.
    driver.frame();
    EXPECT_EQ(loader->identifier, "url_zip_object(" + address + ")");
    EXPECT_THAT(scripts.chunks, ElementsAre("zip_object(" + address + "):main.lua"));
    ASSERT_TRUE(loader->content());
    EXPECT_THAT(driver.pixel({240, 427}), test::isColor({255, 0, 0}));
    EXPECT_EQ(driver.host.documents.read(md5Hex(package) + ".zip"), package);

    // The callback reports the end of the work and not its success: a missing file also raises the
    // count, to 2, and leaves the content empty. Each loader makes one request.
    const auto failed =
        driver.root().add<UrlZipObject>(origin + "/ads/" + md5Hex("gone") + ".zip", [&] { ++completions; });
    driver.pass(100ms);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(failed->content());
    EXPECT_EQ(driver.count("GET /ads/{file}"), 2);
}

TEST_F(PackageTest, OnlyAWholePackageOverHttpsIsStoredUnderItsName) {
    const std::string package = packageOf("node");
    const std::string name = md5Hex(package) + ".zip";
    const std::string other = md5Hex("other") + ".zip";
    const std::string blocked = packageOf("blocked");
    std::filesystem::create_directories(driver.host.documents / (md5Hex(blocked) + ".zip")); // cannot be written
    const std::string plain = "http://" + origin.substr(std::string_view("https://").size()) + "/ads/" + name;
    // Only the first three are worth a request: wrong bytes, a blocked file and a missing one show
    // up during or after the download. A plain http address or a file name that is not a digest
    // name is refused beforehand, even though the bytes are on offer.
    const struct {
        std::string address;
        std::string filename;
        bool asks; // whether a request is made
    } refused[] = {
        {offered(other, package), other, true}, // the bytes are not those of the name
        {offered(blocked), md5Hex(blocked) + ".zip", true},
        {origin + "/ads/" + md5Hex("gone") + ".zip", md5Hex("gone") + ".zip", true},
        {plain, name, false},
        {offered(package), "logo.zip", false},
        {offered(package), "../" + name, false},
        {offered("logo.zip", package), "logo.zip", false},
    };
    const auto before = documents();

    std::vector<std::string> told;
    const auto download = [&](const std::string& address, const std::string& filename) {
        driver.forgetRequests();
        driver.root().add<UrlZipObject2>(
            address, [&](const Result<std::string>& stored) { told.push_back(stored.value_or("failed")); }, filename);
        driver.pass(50ms);
    };
    for (const auto& [address, filename, asks] : refused) {
        download(address, filename);
        EXPECT_THAT(told, ElementsAre("failed")) << address << " as " << filename;
        // The requests were forgotten at the start of this download, so the count is for this case
        // alone.
        EXPECT_EQ(driver.count({}), asks ? 1 : 0) << address;
        told.clear();
    }
    EXPECT_EQ(documents(), before);
    // One line for each refusal, whatever its cause.
    EXPECT_EQ(driver.host.log.count("ERROR: could not load url_zip_object_2 for some reason"), std::size(refused));

    // The same package under its own name is stored and its name is told, but it is not run.
    download(offered(package), name);
    EXPECT_THAT(told, ElementsAre(name));
    EXPECT_EQ(driver.host.documents.read(name), package);
    EXPECT_THAT(scripts.chunks, IsEmpty());
}

} // namespace
} // namespace vosa::content
