/*
 * Runs Lua packages that use video, meshes, textures, grids and particles, then checks them from
 * C++ through pixels and log lines. The fixture puts the FFmpeg player in the host's factory and
 * restarts the driver before a test body runs. A test hands `show` a list of named entries; the
 * package's `new` runs inside that call and prints what it finds, so those lines can be read once
 * the package exists. Video needs a real wait, which `comesToShow` does.
 */
#include "desktop/platform.h"
#include "desktop/video/ffmpeg_video_player.h"
#include "script/script_test.h"

namespace vosa::script {
namespace {

using testing::HasSubstr;

constexpr host::Rgba kGreen{0, 255, 0};

// The host's own player, whose frames come from a worker with no event.
struct ScriptModels : ScriptTest {
    ScriptModels() {
        // The factory is set before `restart`, so that whatever the restart builds finds the new
        // one.
        driver.host.handOver.newVideoPlayer = [this] {
            return std::make_unique<desktop::FfmpegVideoPlayer>(driver.host.platform().assets, driver.host.sys,
                                                                driver.host.events);
        };
        driver.restart();
    }

    // Draws until the pixel at `offset` from the centre is exactly `color`, or gives false once
    // `kPatience` has gone by. The deadline is in real time because the worker decodes regardless
    // of the host's clock.
    bool comesToShow(host::Rgba color, Point offset = {}) {
        const auto deadline = std::chrono::steady_clock::now() + test::TestHost::kPatience;
        for (driver.frame(); std::chrono::steady_clock::now() < deadline; driver.frame()) {
            // Each frame's `kFrame` is taken back, so that a long wait does not add up on the
            // host's clock.
            driver.host.advanceClock(-test::Driver::kFrame);
            if (driver.pixel(kCentre + offset) == color)
                return true;
        }
        return false;
    }
};

// A model script as a package carries it, for a video-textured mesh: one triangle round the centre.
constexpr std::string_view kTriangle = R"(
local function corner(x, y, u) return {vertex = {x, y, 0}, normal = {0, 0, 1}, texture = {u, 0.5}} end
return {meshes = {{faces = {{corner(-0.5, -0.5, 0.1), corner(0.5, -0.5, 0.1), corner(0, 0.5, 0.1)}}}}}
)";

TEST_F(ScriptModels, AVideoAndAVideoMeshPlayFromThePackage) {
    const auto package = show({{"clip.mov", test::videoClip()}, {"tri.lua", kTriangle}, {"main.lua", R"(
        return {new = function()
            local root = (require 'object').new()
            local flat = (require 'video').new('clip.mov')
            flat.size.width, flat.size.height = 100, 100
            flat.position.y = -250
            root:add(flat)
            local mesh = root:add((require 'mesh_video').new('tri', 'clip.mov'))
            mesh.projectionView = (require 'matrix').identity()
            mesh.nearPlane = 1
            mesh.scale.x, mesh.scale.y, mesh.scale.z = 96.448, 96.448, 96.448
            print('before', mesh.modelView)
            -- Unmoved, and scaled by its units, it draws with the camera as it was given.
            function root.postDraw()
                local m, c = mesh.modelView.cols, mesh.childView.cols
                print('views', string.format('%.3f %.3f %.3f %.3f %.3f', m[0][0], m[1][1], m[3][3], m[3][0], c[0][0]))
            end
            print('no model', pcall((require 'mesh_video').new, 'absent', 'clip.mov'))
            return root
        end}
    )"}});
    ASSERT_TRUE(package);
    EXPECT_TRUE(comesToShow(kRed, {0, -250}));
    // All three corners of the triangle carry the texture point (0.1, 0.5), so the whole mesh
    // shows one spot of the frame.
    EXPECT_TRUE(comesToShow(kRed, {0, 50}));
    // The flat video is 100 high round y = -250 and covers -300 to -200, so this point lies 20
    // above its edge.
    EXPECT_THAT(pixel({0, -320}), isColor({0, 0, 0}));
    look();
    EXPECT_TRUE(driver.host.log.contains("no model\tfalse\tThe archive has no entry"));
    // `modelView` is nil until the mesh is drawn, which is why the script reads it again in
    // `postDraw`.
    EXPECT_TRUE(driver.host.log.contains("before\tnil"));
    EXPECT_TRUE(driver.host.log.contains("views\t1.000 1.000 1.000 0.000 4.977"));
}

// A picture that cannot be read gives nil and a message, while a bad model file raises an error
// and needs `pcall`. Deleting a texture again raises nothing, and the call returns no values, so
// the count printed is 0.
TEST_F(ScriptModels, GlibUploadsAPictureAndAModelDefinition) {
    const auto package = show({{"green.png", test::pngOf(test::plainPicture({4, 4}, kGreen))},
                               {"tri.lua", kTriangle},
                               {"main.lua", R"(
        return {new = function()
            local glib, sys = require 'glib', require 'sys'
            local bitmap = assert(sys.loadBitmapFromData(zipfile:readAll('green.png')))
            local texture = glib.createTexture(bitmap, 'green')
            print('texture', bitmap.width, math.type(texture))
            print('bad bitmap', sys.loadBitmapFromData('not a picture'))
            local model = glib.modelFromDef(require 'tri')
            print('model', #model.meshes, model.meshes[1].numTriangles, model.meshes[1].vbo[1] > 0)
            local loaded = (require 'obj_loader').load('tri.obj')
            print('obj', loaded.type, #loaded.ibo.values, loaded.ibo_partitions[1].mode, #loaded.model.meshes[1].faces)
            print('bad obj', pcall((require 'obj_loader').load, 'bad.obj'))
            glib.deleteTexture(texture)
            glib.deleteTexture(texture)
            print('deleted', select('#', glib.deleteTexture(texture)))
            return (require 'object').new()
        end}
    )"},
                               {"tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 2 3 1 2"},
                               {"bad.obj", "v 0 0\n"}});
    ASSERT_TRUE(package);
    const auto& log = driver.host.log;
    EXPECT_TRUE(log.contains("texture\t4\tinteger"));
    EXPECT_TRUE(log.contains("bad bitmap\tnil\tFailed to load bitmap"));
    EXPECT_TRUE(log.contains("model\t1\t1\ttrue"));
    // The second face in the file lists five corners and adds nothing; the three indexes and the
    // one face come from `f 1 2 3`.
    EXPECT_TRUE(log.contains("obj\tmesh\t3\ttriangles\t1"));
    EXPECT_TRUE(log.contains("bad obj\tfalse\terror reading file \"bad.obj\", line 1, \"0 0\""));
    EXPECT_TRUE(log.contains("deleted\t0"));
}

// A grid's arrays are the GPU's: counted from 0, and changed in place.
TEST_F(ScriptModels, AScriptReadsAndBendsAGridsArrays) {
    // One cell has four corners and two triangles, 0 1 2 and 1 3 2, so index 6 is the first past
    // the end and raises. `copy` gives arrays of its own: bending its z to 5 leaves the original
    // at 0.
    const auto package = show({{"main.lua", R"(
        return {new = function()
            local grid = assert((require 'plane').new(2, 2, 1, 1))
            local corners, indexes = grid.coordinates, grid.indexes
            local last = corners[3]
            print('corners', #corners, last.x, last.y, last.z, last.u, last.v, last.angle)
            local order = {}
            for i = 0, #indexes - 1 do order[#order + 1] = indexes[i] end
            print('indexes', table.concat(order, ' '), pcall(function() return indexes[6] end))
            local bent = grid:copy()
            bent.coordinates[0].z = 5
            bent.indexes[0] = 3
            print('bent', bent.coordinates[0].z, corners[0].z, bent.indexes[0], indexes[0])
            print('wrong', pcall(function() bent.indexes[1] = -1 end))
            return (require 'object').new()
        end}
    )"}});
    ASSERT_TRUE(package);
    // Lines are matched by their start, since `pcall` puts its error text after `false`.
    for (const char* line :
         {"corners\t4\t2\t2\t0\t1\t1\t0", "indexes\t0 1 2 1 3 2\tfalse", "bent\t5\t0\t3\t0", "wrong\tfalse"})
        EXPECT_THAT(driver.host.log.lines(), testing::Contains(testing::StartsWith(line)));
}

// A package cannot make one update of its particles unbounded work, however it sets the stream.
TEST_F(ScriptModels, AParticleStreamStaysBounded) {
    const auto package = show({{"main.lua", R"(
        return {new = function()
            sparks = assert((require 'particles').new({image = 'circle.png', frequency = 10000, lifespan = 3600000,
                                                      initialParticleCount = 10000}))
            print('refused', pcall(function() sparks.emitter.frequency = 1e300 end))
            print('frequency', sparks.emitter.frequency)
            sparks:start()
            print('started', #sparks.particles)
            local root = (require 'object').new()
            function root:step() sparks:update() print('now', #sparks.particles) end
            return root
        end}
    )"}});
    ASSERT_TRUE(package);
    EXPECT_TRUE(driver.host.log.contains("refused\tfalse"));
    EXPECT_TRUE(driver.host.log.contains("frequency\t10000"));
    EXPECT_TRUE(driver.host.log.contains("started\t10000"));
    // The whole hour falls in one update, which adds 10000 particles to the 10000 there. The
    // refused 1e300 has left the frequency as it was.
    driver.host.advanceClock(3600s);
    driver.frame();
    EXPECT_TRUE(driver.host.log.contains("now\t20000"));
}

} // namespace
} // namespace vosa::script
