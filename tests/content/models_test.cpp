/*
 * Loads OBJ text and video clips from small packages built in memory, then checks the resulting
 * meshes or what appears on screen. A package is the source of files only while its AssetScope
 * lives, so the tests keep the scope until loading is done. The fixture installs an FFmpeg player
 * for the videos. Their frames come from a worker at its own pace, so tests poll for a colour
 * instead of expecting it in the next frame.
 */
#include "content/content_test.h"
#include "content/models/mesh.h"
#include "content/video/mesh_video.h"
#include "content/video/video.h"
#include "desktop/platform.h"
#include "desktop/video/ffmpeg_video_player.h"

namespace vosa::content {
namespace {

using testing::HasSubstr;

constexpr const char* kTriangle = "v -10 -10 0\nv 10 -10 0\nv 0 10 0\nvt 0.9 0.5\nvn 0 0 -1\n";

struct Models : ContentTest {
    Models() {
        driver.host.handOver.newVideoPlayer = [this] {
            return std::make_unique<desktop::FfmpegVideoPlayer>(driver.host.platform().assets, driver.host.sys,
                                                                driver.host.events);
        };
        // The player factory is set after the driver was built, so the program has to start again
        // to be given it.
        driver.restart();
    }

    Result<LoadedMesh> load(const std::string& statements) {
        const auto scope = package({{"m/a.obj", kTriangle + statements}, {"m/bad.mtl", "newmtl x\nKd 1 red 0"}});
        return loadObj("./m/a.obj");
    }

    // A video's frames come from a worker, with no event.
    bool comesToShow(host::Rgba color) {
        const auto deadline = std::chrono::steady_clock::now() + test::TestHost::kPatience;
        for (driver.frame(); std::chrono::steady_clock::now() < deadline; driver.frame()) {
            // Takes back the time of the frame just drawn, so the video stays at the same moment
            // while real time passes for the worker.
            driver.host.advanceClock(-test::Driver::kFrame);
            if (driver.pixel(kCentre) == color)
                return true;
        }
        return false;
    }
};

TEST_F(Models, FacesShareTheirVerticesAndAreFiledByGroupAndKind) {
    // The line with a tab adds no vertex, so -3, -2 and -1 mean the triangle's 1, 2 and 3. The
    // quad's first corner has a normal, unlike the triangle's, and becomes entry 3; its other
    // corners reuse 1, 2 and 0. Being in groups a and b, the quad is filed twice, from 3 and from
    // 7. The five-cornered face and the line add no indexes.
    const auto mesh =
        load("F 1 2 \\\r\n3\r\nv\t9 9 9\ng a b\nf -3//1 -2 -1 1\ng \nf 1 2 3 1 2\ns off\nl 1 2/1").value();
    EXPECT_EQ(mesh.vbo.size(), 4u);
    ASSERT_EQ(mesh.model.meshes.at(0).size(), 2u);
    EXPECT_EQ(mesh.model.meshes[0][1][0].normal.z, -1);
    EXPECT_THAT(mesh.ibo, testing::ElementsAre(0, 1, 2, 3, 1, 2, 0, 3, 1, 2, 0));
    ASSERT_EQ(mesh.ibo_partitions.size(), 3u);
    EXPECT_EQ(mesh.ibo_partitions[0].name, "__default__");
    EXPECT_EQ(mesh.ibo_partitions[2].from, 7u);
    EXPECT_EQ(mesh.ibo_partitions[2].mode, LoadedMesh::Partition::Mode::quads);
}

TEST_F(Models, ABrokenOneNamesItsStatement) {
    // Face numbers count from 1, or back from -1, and there are three vertices but one texture
    // point, so 0, 4, -4 and 1/2 all miss.
    for (const std::string statement : {"v 1 2", "vt x", "f 1 2 4", "f 0 1 2", "f 1 2 -4", "f 1 2 1e300", "f 1.5 2 3",
                                        "f 1/2 2 3", "usemtl none", "s on", "l a"})
        EXPECT_EQ(load(statement).error(),
                  "error reading file \"m/a.obj\", line 6, \"" + statement.substr(statement.find(' ') + 1) + "\"");
    EXPECT_THAT(load("mtllib bad.mtl").error(), HasSubstr("\"m/bad.mtl\", line 2"));

    // A material library that cannot be loaded is logged and the mesh still loads, whereas one
    // with a broken statement fails the whole load.
    driver.host.documents.write("m/a.obj", "mtllib ../../secret.mtl");
    driver.host.log.expectError("could not load file: m/../../secret.mtl");
    EXPECT_TRUE(loadObj("m/a.obj"));
}

TEST_F(Models, AMeshShowsItsPictureMirroredOrElseLitGrey) {
    auto picture = plainPicture({2, 1}, kGreen);
    picture.setPixel(0, 0, kRed);
    const auto scope = package({{"grey.obj", kTriangle + std::string("f 1//1 2//1 3//1")},
                                {"m/a.obj", kTriangle + std::string("mtllib a.mtl\nusemtl skin\nf 1/1 2/1 3/1")},
                                {"m/a.mtl", "newmtl skin\nmap_Kd skin.png"},
                                {"m/skin.png", test::pngOf(picture)}});

    const auto grey = driver.root().add(Mesh::create("grey.obj").value());
    EXPECT_THAT(pixel({0, 100}), isColor(kWhite));
    EXPECT_THAT(pixel({120, -100}), isColor(kBlack));
    grey->rotate.y = 3;
    EXPECT_THAT(pixel(), isColor(kBlack));
    grey->drawBackside = true;
    EXPECT_THAT(pixel(), isColor(Color{0.3, 0.3, 0.3}));
    look();
    grey->visible = false;

    // All three corners use the texture point at 0.9, in the green right half; mirrored, that is
    // 0.1, in the red half. Half alpha over black gives 128.
    driver.root().add(Mesh::create("m/a.obj").value())->alpha = 0.5;
    EXPECT_THAT(pixel(), isColor({128, 0, 0}));
}

TEST_F(Models, AVideoPlaysFromItsPackageAndStopsWhenItIsRemoved) {
    // The name matches an entry in any folder and the last match wins, so the clip is played and
    // not the text before it.
    const auto scope = package({{"intro.mov", "not the last"}, {"hd/intro.mov", test::videoClip()}});
    const auto video = driver.root().add(Video::create("intro.mov"));
    ASSERT_TRUE(driver.waitUntil([&] { return video->player()->isPlaying(); }));
    driver.host.advanceClock(1500ms);
    EXPECT_TRUE(comesToShow(kGreen));
    video->removeSelf();
    driver.frame();
    EXPECT_FALSE(video->player()->isPlaying());
}

TEST_F(Models, AVideoMeshWaitsForItsCamera) {
    const ModelDefinition triangle = load("f 1 2 3")->model;
    const auto scope = package({{"loop.mov", test::videoClip()}});
    const auto mesh = driver.root().add(MeshVideo::create("triangle", triangle, "loop.mov").value());
    EXPECT_THAT(pixel(), isColor(kBlack));

    mesh->projectionView = scene::identity();
    mesh->nearPlane = 1;
    mesh->position.y = 20;
    EXPECT_TRUE(comesToShow(kRed));
    EXPECT_THAT(pixel({0, -30}), isColor(kBlack));
}

TEST_F(Models, AVideoCannotTakeThePlaceOfAnotherFile) {
    // Each name is refused even though the package holds such an entry, and nothing may be
    // written: the documents folder must still be empty after all of them.
    for (const char* name : {"../out.mov", "users.json", "./Settings.JSON", "settings.json.tmp", "certs/x.mov",
                             "/host/a.mov", "0123456789abcdef0123456789abcdef", "a.zip"}) {
        const auto scope = package({{name, "evil"}});
        EXPECT_FALSE(Video::create(name)) << name;
        EXPECT_FALSE(MeshVideo::create("m", {}, name).value()) << name;
    }
    EXPECT_TRUE(std::filesystem::is_empty(driver.host.documents.path()));
}

} // namespace

} // namespace vosa::content
