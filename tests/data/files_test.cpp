#include "data/data_test.h"
#include "data/files/json_file.h"
#include "data/files/zip.h"
#include "data/member_colors.h"
#include "support/sample_files.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"

#include <zip.h>

namespace vosa::data {
namespace {

class Files : public testing::Test {
protected:
    test::TestHost host;
    host::Runtime runtime{host.handOver};
    const test::TempFolder& folder = host.documents;
};

TEST_F(Files, StoresStartFromTheirDefaultsAndWriteNothingUnasked) {
    Stores stores;
    stores.setHintSeen("Swipe");
    stores.setHintSeen("Swipe");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

    stores.saveAll();
    const std::pair<const char*, const char*> defaults[] = {
        {"users.json", R"({"info":{"ident":"users"},"items":[]})"},
        {"homes.json", R"({"info":{"ident":"homes"},"items":[]})"},
        {"channels.json", R"({"info":{"ident":"channels"},"items":[]})"},
        {"geofences.json", R"({"items":[]})"},
        {"doings.json",
         R"({"events_list":{"items":[]},"info":{"ident":"doings"},"messaging_list":{"items":[]},"shopping_list":{"items":[]}})"},
        {"settings.json",
         R"({"config":{"metrics":{},"positioning":{}},"hints":{"Swipe":2},"info":{"ident":"settings"},"showHints":true})"},
    };
    for (const auto& [file, text] : defaults)
        EXPECT_EQ(folder.read(file), text);
    EXPECT_TRUE(Stores().isHintSeen("Swipe"));
}

TEST_F(Files, ADamagedStoreIsSetAsideAndAnOddOneRepaired) {
    folder.write("users.json", R"({"items":[{"name":"Ma)");
    folder.write("homes.json", "");
    folder.write("doings.json", R"({"shopping_list":7,"events_list":{"items":"none"},"messaging_list":[]})");
    folder.write("settings.json", R"({"hints":[],"newer":{"key":1}})");
    host.log.expectError("Could not read users.json");

    Stores stores;
    stores.saveAll();
    EXPECT_EQ(folder.read("users.json.damaged"), R"({"items":[{"name":"Ma)");
    EXPECT_FALSE(exists(folder / "homes.json.damaged"));
    EXPECT_EQ(Json::parse(folder.read("doings.json"))["shopping_list"]["items"], Json::array());
    EXPECT_EQ(folder.read("settings.json"),
              R"({"hints":{},"info":{"ident":"settings"},"newer":{"key":1},"showHints":true})");
}

TEST_F(Files, ASaveThatFailsIsLoggedAndMadeUpForByTheNext) {
    Stores stores;
    create_directory(folder / "settings.json");
    host.log.expectError("Could not save settings.json");
    stores.addLastScreen("gallery", *parsed<Person>(R"({"id":12345})"));

    remove(folder / "settings.json");
    stores.settings.set(&SettingsDocument::language, "eng");
    EXPECT_EQ(toJson(*Stores().settings->lastScreen).dump(), R"({"data":{"id":12345},"name":"gallery"})");
    stores.removeLastScreen();
    EXPECT_FALSE(Stores().settings->lastScreen);
}

TEST_F(Files, TheCaBundleIsCopiedWheneverTheCopyIsNoGood) {
    const std::string bundle = host::resources("ca-bundle.crt").readAll().value();
    folder.write("certs/ca-bundle.crt", "");
    saveCertFile();
    EXPECT_EQ(folder.read(caBundle().file), bundle);
    saveCertFile();
    EXPECT_EQ(host.log.count("CERTFILE SAVED"), 1);
}

// On a full disk the stores stay in memory, and the disk's running out is told once; once there is room again, what
// was kept is saved, and the next time the disk fills up is told again.
TEST_F(Files, AFullDiskKeepsTheStoresInMemoryUntilThereIsRoom) {
    test::SmallDisk disk(folder.path());
    SKIP_WITHOUT(disk);
    Stores stores;
    stores.saveAll();
    int told = 0;
    const auto listening = stores.room.ranOut.connect([&] { ++told; });

    disk.fill();
    host.log.expectError("Could not save settings.json: There is no room on the disk for");
    stores.settings.set(&SettingsDocument::language, "eng");
    stores.users->info->me = Id("me");
    stores.saveAll();
    stores.saveUnsaved();
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(stores.room.full);
    EXPECT_TRUE(stores.settings.isUnsaved() && stores.users.isUnsaved());
    EXPECT_EQ(host.log.count("Could not save"), 1);
    EXPECT_EQ(stores.settings->language, "eng");
    EXPECT_FALSE(Stores().settings->language);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        left.push_back(entry.path().filename());
    EXPECT_THAT(left, testing::UnorderedElementsAre("filler", "users.json", "homes.json", "doings.json",
                                                    "channels.json", "settings.json", "geofences.json"));

    disk.free();
    stores.saveUnsaved();
    EXPECT_FALSE(stores.room.full);
    EXPECT_FALSE(stores.settings.isUnsaved() || stores.users.isUnsaved());
    EXPECT_EQ(Stores().settings->language, "eng");
    EXPECT_EQ(Stores().users->info->me, Id("me"));

    disk.fill();
    stores.settings.set(&SettingsDocument::language, "rus");
    EXPECT_EQ(told, 2);
}

// A first start on a full disk cannot copy the CA bundle, and the requests read it from the assets instead.
TEST_F(Files, ACaBundleThatCannotBeCopiedIsReadWhereItIs) {
    test::SmallDisk disk(folder.path());
    SKIP_WITHOUT(disk);
    disk.fill();
    host.log.expectError("Could not open file");
    saveCertFile();
    EXPECT_TRUE(host.log.contains("CERTFILE NOT SAVED"));
    const CaBundle unsaved = caBundle();
    ASSERT_TRUE(unsaved.pem);
    EXPECT_EQ(*unsaved.pem, host::resources("ca-bundle.crt").readAll().value());

    disk.free();
    saveCertFile();
    EXPECT_EQ(caBundle().file, host::documents("certs/ca-bundle.crt").fullpath());
    EXPECT_FALSE(caBundle().pem);
}

TEST_F(Files, AnArchiveGivesItsEntriesByFullNameAndHidesTheDocuments) {
    folder.write("package.zip", test::archiveOf({{"z.json", "[1]"}, {"img/empty", ""}}));
    const auto archive = Zip::open(host::documents("package.zip")).value();
    EXPECT_THAT(archive->list().value(), ElementsAre("z.json", "img/empty"));
    EXPECT_EQ(archive->readAll("img/empty"), "");
    EXPECT_FALSE(archive->readAll("empty"));
    EXPECT_FALSE(Zip::open(host::documents("missing.zip")));
    EXPECT_FALSE(Zip::fromBytes("not an archive"));

    folder.write("own.json", "[2]");
    const scene::AssetScope package(archive);
    EXPECT_EQ(JsonFile::open("z.json").json, Json::array({1}));
    EXPECT_TRUE(JsonFile::open("own.json").json.is_null());
}

TEST_F(Files, AnEntryWithAWrongChecksumOrSizeOrTooLargeIsNotRead) {
    constexpr std::size_t kSizeInDirectory = 24;
    const std::string sound = test::archiveOf({{"a", "content"}});
    std::string changed = sound;
    changed[changed.find("content")] = 'k';
    std::string boastful = sound;
    boastful.replace(boastful.find("PK\1\2") + kSizeInDirectory, 4, "\xf0\xff\xff\xf0");

    const auto read = [](const std::string& bytes) {
        return Zip::fromBytes(bytes).and_then([](const auto& archive) { return archive->readAll("a"); });
    };
    EXPECT_EQ(read(sound), "content");
    EXPECT_FALSE(read(changed));
    EXPECT_FALSE(read(boastful));
    // Nor is one larger than any that a package needs, which would take long to inflate.
    EXPECT_FALSE(read(test::archiveOf({{"a", std::string((64 << 20) + 1, 'x')}})));
}

// The directory of an archive is read in time that grows with its entries, so an archive of more than any package holds
// is refused before it is opened.
TEST_F(Files, AnArchiveOfMoreEntriesThanAnyPackageHoldsIsRefused) {
    const auto archiveOfCount = [&](int count) {
        const test::TempFolder made;
        zip_t* archive = zip_open((made / "many.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
        for (int i = 0; i < count; ++i)
            zip_file_add(archive, fmt::format("{}", i).c_str(), zip_source_buffer(archive, "", 0, 0), 0);
        zip_close(archive);
        return made.read("many.zip");
    };
    const auto most = Zip::fromBytes(archiveOfCount(10'000));
    ASSERT_TRUE(most);
    EXPECT_EQ((*most)->readAll("9999"), "");
    EXPECT_FALSE(Zip::fromBytes(archiveOfCount(10'001)));
    // Past 65,535 the count is in the archive's 64-bit end record.
    const auto beyond = Zip::fromBytes(archiveOfCount(70'000));
    ASSERT_FALSE(beyond);
    EXPECT_EQ(beyond.error(), "The archive holds more than 10000 entries");
}

// A reader that needs a file is given a copy, made once for each entry and file, and removed with the archive; an
// archive makes only a few.
TEST_F(Files, AnArchiveCopiesAnEntryOnceAndRemovesItsCopies) {
    auto archive = Zip::fromBytes(test::archiveOf({{"a", "first"}, {"b", "second"}})).value();
    EXPECT_EQ(archive->copyEntry("a", host::documents("a.mp4")), host::documents("a.mp4"));
    folder.write("a.mp4", "changed by the reader");
    ASSERT_TRUE(archive->copyEntry("a", host::documents("a.mp4")));
    EXPECT_EQ(folder.read("a.mp4"), "changed by the reader");
    EXPECT_FALSE(archive->copyEntry("missing", host::documents("m.mp4")));
    for (int i = 1; i < 8; ++i)
        ASSERT_TRUE(archive->copyEntry("b", host::documents(fmt::format("b{}.mp4", i))));
    EXPECT_FALSE(archive->copyEntry("b", host::documents("b8.mp4")));
    EXPECT_FALSE(host::documents("b8.mp4").exists());
    archive.reset();
    EXPECT_FALSE(host::documents("a.mp4").exists());
    EXPECT_FALSE(host::documents("b7.mp4").exists());
}

using Upgrading = DataTest;

TEST_F(Upgrading, MapsOldColoursOnlyAfterAnotherVersion) {
    const std::pair<const char*, Color> cases[] = {{"{}", rgb(0xF9DC00)},
                                                   {R"({"appVersion":"85.0"})", rgb(0xF9DC00)},
                                                   {R"({"appVersion":"60"})", kMemberColors[0]}};
    Person old;
    old.color = rgb(0xF9DC00);
    for (const auto& [settings, color] : cases) {
        driver.host.documents.write("users.json", Json{{"items", {toJson(old)}}}.dump());
        driver.host.documents.write("settings.json", settings);
        start();
        EXPECT_EQ(manager().people.all().at(0)->color, color) << settings;
    }
}

} // namespace
} // namespace vosa::data
