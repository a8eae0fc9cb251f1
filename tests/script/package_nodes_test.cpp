#include "scene/focusable.h"
#include "script/script_test.h"

namespace vosa::script {
namespace {

// A white mask of each kind of node that shows a texture.
struct MaskCase {
    // Names the case in failure traces and in the picture that `look` is given.
    const char* kind;
    const char* mask; // a Lua expression, in the constructor
};

// Each mask has to be a single expression, because it is pasted after `local mask =`; the layer
// needs several statements and so is wrapped in a function that is called at once. It also calls
// `updateFbo` itself, since the mask is used in the constructor, before a frame is drawn.
constexpr MaskCase kMasks[] = {
    {"layer", "(function() local layer = (require 'fbo_object').new('mask', 50, 50) "
              "layer:add((require 'rectangle').new(50, 50, '#ffffff')) layer:updateFbo() return layer end)()"},
    {"label", "(require 'text').new('MMMM', 40, nil, '#ffffff')"},
    {"circle", "(require 'circle').new('mask', 50, 50, '#ffffff')"},
    {"button", "(require 'button').new('white.png')"},
    {"image_ref", "(require 'image_ref').new((require 'image').new('white.png'))"},
};

// A red picture, 100 units square at the centre, cut by the mask.
TEST_F(ScriptTest, AMaskedImageTakesItsMaskFromAnyNodeThatShowsATexture) {
    const std::string red = test::pngOf(test::plainPicture({100, 100}, kRed));
    const std::string white = test::pngOf(test::plainPicture({50, 50}, {255, 255, 255}));
    for (const auto& [kind, mask] : kMasks) {
        SCOPED_TRACE(kind);
        // Every mask prints the same two lines, so without this a line from an earlier mask could
        // satisfy the checks of a later one.
        driver.host.log.clear();
        // The script passes through `fmt::format`, so its own braces are doubled and `{0}` is the
        // mask's expression.
        const auto package = show({{"red.png", red},
                                   {"white.png", white},
                                   {"main.lua", fmt::format(R"(
            return {{new = function()
                local mask = {0}
                local masked = (require 'masked_image').new('red.png', mask, nil, 'image')
                print('masked', masked.identifier, masked.mask_texture_id == mask.texture_id, masked.color)
                local layer = (require 'masked_fbo_object').new('masked', 100, 100, mask, 'image')
                print('layer', layer.mask_texture_id == mask.texture_id, layer.color)
                return masked
            end}}
        )",
                                                            mask)}});
        ASSERT_TRUE(package);
        // A nil `color` shows that a real masked image was made, since the rectangle that stands
        // in for a failed one has a colour. The equal texture ids show that the mask's own texture
        // is used and not a copy.
        EXPECT_TRUE(driver.host.log.contains("masked\timage(zipfile,red.png,100x100)\ttrue\tnil"));
        EXPECT_TRUE(driver.host.log.contains("layer\ttrue\tnil"));
        driver.frame();
        // Samples every second unit of the picture, 2500 points in all. The bound is low because a
        // label's thin letters let through far less red than a full square does.
        int shown = 0;
        for (int y = -50; y < 50; y += 2) {
            for (int x = -50; x < 50; x += 2)
                shown += driver.pixel(kCentre + Point{double(x), double(y)}).red > 200;
        }
        EXPECT_GT(shown, 10);
        look(fmt::format("masked-{}", kind));
        EXPECT_THAT(pixel({-230, 400}), isColor({0, 0, 0}));
        EXPECT_THAT(pixel({60, 0}), isColor({0, 0, 0}));
    }
}

// What stands in for a masked image and a cropped one that cannot be made is a rectangle of its own colour.
TEST_F(ScriptTest, TheStandInsOfTheOlderPicturesAreRectanglesOfTheirColour) {
    // Both messages are expected from the calls below: the first from files that are missing, the
    // second from a mask without a texture.
    driver.host.log.expectError("could not be loaded: missing.png");
    driver.host.log.expectError("has no texture");
    // Where the fourth argument is absent, the mask is given as a file's name; with 'image' it is
    // given as a node. The bad masks therefore include a missing file, a node that shows nothing,
    // and a number. None of these calls raises: each returns a node whose fields can be read.
    const auto package = show({{"red.png", test::pngOf(test::plainPicture({100, 100}, kRed))}, {"main.lua", R"(
        local function told(what, node)
            print(what, node.color and node.color.red, node.color and node.color.blue, node.size.width, node.size.height)
        end
        return {new = function()
            told('no mask', (require 'masked_image').new('red.png', 'missing.png'))
            told('no node', (require 'masked_image').new('red.png', (require 'object').new(), nil, 'image'))
            told('not a node', (require 'masked_image').new('red.png', 5, nil, 'image'))
            told('no picture', (require 'masked_image').new('missing.png', 'red.png'))
            told('no crop', (require 'image_cropped').new('missing.png', 30, 20))
            return (require 'object').new()
        end}
    )"}});
    ASSERT_TRUE(package);
    // A failed masked image becomes a grey rectangle as large as the window, 480 by 854, while a
    // failed crop keeps the 30 by 20 that it was asked for.
    expectLines(driver.host.log, {{"a mask that is missing", "no mask\t0.3\t0.3\t480\t854"},
                                  {"a node that shows no texture", "no node\t0.3\t0.3\t480\t854"},
                                  {"a value that is no node", "not a node\t0.3\t0.3\t480\t854"},
                                  {"a picture that is missing", "no picture\t0.3\t0.3\t480\t854"},
                                  {"the window's size", "no crop\t0.3\t0.3\t30\t20"}});
}

// The fields of the effects' records and of the mesh node read as their makers set them.
TEST_F(ScriptTest, TheEffectsAndTheMeshReadAsTheirRecordsHaveThem) {
    const std::string white = test::pngOf(test::plainPicture({4, 4}, {255, 255, 255}));
    // The three kinds of failure differ on purpose of the check: `motion_blur` returns nil and a
    // message, while `gaussian_blur` and `bloom` raise, so only those two are wrapped in `pcall`.
    // In two.obj the material changes from a to b and back to a, with a new group in between. In
    // `makeLines`, a carriage return goes only together with the newline after it, so the last
    // line keeps its own.
    const auto package = show({{"white.png", white},
                               {"grey.obj", "v -1 -1 0\nv 1 -1 0\nv 0 1 0\nf 1 2 3"},
                               {"textured.obj", "mtllib m.mtl\nv -1 -1 0\nv 1 -1 0\nv 0 1 0\nusemtl a\nf 1 2 3"},
                               {"two.obj", "mtllib m.mtl\nv -1 -1 0\nv 1 -1 0\nv 0 1 0\nusemtl a\nf 1 2 3\n"
                                           "g second\nf 1 2 3\nusemtl b\nf 1 2 3\nusemtl a\nf 3 2 1"},
                               {"m.mtl", "newmtl a\nmap_Kd white.png\nnewmtl b\nmap_Kd b.png"},
                               {"main.lua", R"(
        local gl, particles, sys = require 'gl', require 'particles', require 'sys'
        return {new = function()
            local blur = (require 'gaussian_blur').new(100, 50, true, 10)
            print('blur', blur.width, blur.height, blur.offset, blur.alphaBlending, blur:getWidth())
            local smear = (require 'motion_blur').new(100, 50, false, 10)
            print('smear', smear.width, smear.height, smear.offset, smear:getHeight())
            print('no framebuffer', (require 'motion_blur').new(100000, 1, true, 0))
            print('no room', (require 'motion_blur').new(10, 10, true, 100000))
            print('no blur', pcall((require 'gaussian_blur').new, 100000, 1, true, 0))
            print('no bloom', pcall((require 'bloom').new, 100000, 1))

            local white = (require 'image').new('white.png')
            local page = (require 'pagecurl').new(200, 100, 2, 4, 30, white.texture_id)
            print('page', page.curlRadius, page.plane.vertexCount, page.textureId == white.texture_id)

            local sparks = particles.new({image = 'circle.png', initialParticleCount = 3, blendFuncTargetMode = gl.GL_ONE})
            print('sparks', sparks.initialParticleCount, sparks.blendFuncTargetMode == gl.GL_ONE,
                  math.type(sparks.textureId), sparks.particleCreationTimestamp, sparks.emitter.shape == particles.circle)
            sparks:start()
            print('started', sparks.particleCreationTimestamp == sys.timestamp(), #sparks.particles)
            local plain = particles.new({image = 'circle.png', shape = 'line'})
            print('line', plain.emitter.shape == particles.line, plain.initialParticleCount,
                  plain.blendFuncTargetMode == gl.GL_ONE_MINUS_SRC_ALPHA)
            local own = function(x, y) return x, y end
            print('own', particles.new({image = 'circle.png', shape = own}).emitter.shape == own)

            local mesh = (require 'mesh').new('textured.obj')
            print('mesh', mesh.mesh.type, mesh.mesh == mesh.mesh, #mesh.model.meshes, mesh.model.meshes[1].numTriangles,
                  math.type(mesh.texture_id), mesh.mesh.model.texture.file.path)
            print('grey', (require 'mesh').new('grey.obj').texture_id)

            -- One record a material, which its partitions and the model share.
            local loaded = (require 'obj_loader').load('two.obj')
            local byPath, shared = {}, true
            for _, partition in ipairs(loaded.ibo_partitions) do
                local path = partition.texture.file.path
                shared = shared and (byPath[path] == nil or byPath[path] == partition.texture)
                byPath[path] = partition.texture
            end
            print('records', #loaded.ibo_partitions, shared, loaded.model.texture == byPath['b.png'],
                  byPath['white.png'] ~= byPath['b.png'])

            local lines = (require 'obj_parser').makeLines('a\r\nb\n\nc\r')
            print('lines', #lines, lines[1], lines[2], lines[3] == '', lines[4] == 'c\r',
                  #(require 'obj_parser').makeLines('a\n'), #(require 'obj_parser').makeLines(''))
            return (require 'object').new()
        end}
    )"}});
    ASSERT_TRUE(package);
    // The margin is added on both sides, so a blur of width 100 with offset 10 reports 120, and
    // one of height 50 reports 70. A page of 2 by 4 cells has 3 times 5, that is 15, vertices. The
    // two faces that share material a across the new group form one partition, and b and the
    // return to a add one each, which makes 3; the model's own texture is b's record, although the
    // last face uses a. Text ending in a newline has an empty last line, so 'a\n' counts 2 and the
    // empty text 1.
    expectLines(driver.host.log,
                {{"a blur's picture, margin and channels", "blur\t100\t50\t10\ttrue\t120"},
                 {"a motion blur's", "smear\t100\t50\t10\t70"},
                 {"a side that no framebuffer has", "no framebuffer\tnil\tError while creating framebuffer"},
                 {"a margin that no framebuffer has", "no room\tnil\tError while creating framebuffer"},
                 {"the blur's own failure", "no blur\tfalse\tCould not create framebuffer."},
                 {"the bloom's own failure", "no bloom\tfalse\tError while creating framebuffer"},
                 {"a page's grid, radius and texture", "page\t30\t15\ttrue"},
                 {"an engine's properties", "sparks\t3\ttrue\tinteger\t0\ttrue"},
                 {"the time of its latest particles", "started\ttrue\t3"},
                 {"the defaults, and a shape by name", "line\ttrue\t0\ttrue"},
                 {"a shape of the script's", "own\ttrue"},
                 {"a mesh's record, model and texture", "mesh\tmesh\ttrue\t1\t1\tinteger\twhite.png"},
                 {"a mesh without a texture", "grey\tnil"},
                 {"one texture record a material", "records\t3\ttrue\ttrue\ttrue"},
                 {"a text's lines", "lines\t4\ta\tb\ttrue\ttrue\t2\t1"}});
}

// Closing the package's archive does nothing: its nodes read their files from it still, now and later.
TEST_F(ScriptTest, ClosingThePackagesArchiveLeavesItOpen) {
    // `close` is called twice, so a repeated call has to be harmless too. The picture for the root
    // is read right after it, and another one from `step`, when the constructor has long returned.
    // `step` runs again and again, so it leaves at once when `root.later` is set.
    const auto package = show({{"red.png", test::pngOf(test::plainPicture({40, 40}, kRed))}, {"main.lua", R"(
        return {new = function()
            print('closed', zipfile:close(), zipfile:close())
            print('read', (zipfile:readAll('red.png')) ~= nil, #zipfile:list())
            local root = (require 'image').new('red.png')
            function root.step()
                if root.later then return end
                root.later = (require 'image').new('red.png')
                print('later', root.later.identifier, root.later.color)
            end
            return root
        end}
    )"}});
    ASSERT_TRUE(package);
    // Runs `step`, without which the line for the later picture would not be in the log.
    driver.frame();
    // The archive lists two entries, the picture and `main.lua` itself.
    expectLines(driver.host.log, {{"nothing", "closed"},
                                  {"its entries", "read\ttrue\t2"},
                                  {"a picture read later", "later\timage(zipfile,red.png,40x40)\tnil"}});
    EXPECT_THAT(pixel(), isColor(kRed));
}

// A placeholder that loads from a package's callback, long after its constructor, builds with its own archive.
TEST_F(ScriptTest, ALazyPlaceholderOpensItsArchiveAlsoFromALaterCallback) {
    // Both archives have an entry called pic.png, green in the other one and red in the package,
    // so the colour at the centre tells which of them the placeholder read.
    const std::string green = test::pngOf(test::plainPicture({40, 40}, {0, 255, 0}));
    const std::string other = store({{"main.lua", "return {new = function() end}"}, {"pic.png", green}});
    // `load_content` is called from `step`, when the constructor's `zipfile` is no longer set. The
    // first call sets `root.lazy`, which keeps later frames from adding another placeholder.
    const auto package = show({{"pic.png", test::pngOf(test::plainPicture({40, 40}, kRed))},
                               {"main.lua", fmt::format(R"(
        return {{new = function()
            local root = (require 'object').new()
            function root.step()
                if root.lazy then return end
                root.lazy = root:add((require 'lazyziprequire').new('{0}', 'image', 'pic.png'))
                root.lazy:load_content()
                print('zipfile after', zipfile)
            end
            return root
        end}}
    )",
                                                        other)}});
    ASSERT_TRUE(package);
    driver.frame();
    EXPECT_THAT(pixel(), isColor({0, 255, 0}));
    // Opening the other archive must not collide with one still open, and afterwards the global
    // `zipfile` has to be nil again, not left pointing at the other archive.
    EXPECT_FALSE(driver.host.log.contains("WARNING: zip file is open!"));
    EXPECT_TRUE(driver.host.log.contains("zipfile after\tnil"));
}

// A touchable node takes what its replaced `hit` says is inside, the app's own as well as the package's: here the left
// half of each.
TEST_F(ScriptTest, AReplacedHitDecidesWhatATouchableNodeTakes) {
    // The app's node is added before the package is shown, because the constructor looks for it by
    // its identifier among the children of the first scene and replaces its `hit` there. The
    // package's own nodes stand below it, 200 units apart, so each tap can meet only one of the
    // four.
    int appClicks = 0;
    const auto own = driver.root().add<scene::Focusable>("app's own", Size{100, 100});
    own->position.y = -300;
    own->click = [&] { ++appClicks; };
    // `hit` receives coordinates relative to the node's centre: x from -50 up to but not including
    // 0 is inside, and y may be 50 either way.
    const auto package =
        show({{"white.png", test::pngOf(test::plainPicture({100, 100}, {255, 255, 255}))}, {"main.lua", R"(
        local function leftHalf(self, x, y) return x < 0 and x >= -50 and math.abs(y) <= 50 end
        return {new = function()
            for _, child in ipairs((require 'scene').instance().scenestack[1].children) do
                if child.identifier == "app's own" then child.hit = leftHalf end
            end
            local root = (require 'object').new()
            local made = {focusable = (require 'focusable').new('focusable', 100, 100),
                          button = (require 'button').new('white.png'),
                          circle = (require 'circle').new('circle', 100, 100, '#ffffff')}
            for kind, node in pairs(made) do
                node.position.y = ({focusable = -100, button = 100, circle = 300})[kind]
                node.hit = leftHalf
                node.click = function() print('clicked', kind) end
                root:add(node)
            end
            return root
        end}
    )"}});
    ASSERT_TRUE(package);
    // These taps come first and land 30 units right of each centre. That is within the 100 units
    // of the node but outside the replaced `hit`, so a node that still used its own test would be
    // clicked here.
    for (const double y : {-300.0, -100.0, 100.0, 300.0})
        driver.tap(kCentre + Point{30, y});
    EXPECT_EQ(appClicks, 0);
    EXPECT_FALSE(driver.host.log.contains("clicked"));
    // The same distance to the left is inside, and each node has to be clicked exactly once.
    for (const double y : {-300.0, -100.0, 100.0, 300.0})
        driver.tap(kCentre + Point{-30, y});
    EXPECT_EQ(appClicks, 1);
    for (const char* kind : {"clicked\tfocusable", "clicked\tbutton", "clicked\tcircle"})
        EXPECT_EQ(driver.host.log.count(kind), 1) << kind;
}

// A texture that the package made, of any size, drawn through a program of its own in its own draw hook.
TEST_F(ScriptTest, APackagesOwnTextureDrawnThroughItsOwnProgramShows) {
    // The root is a plain object with nothing of its own to draw, so what shows comes from
    // `preDraw`. The hook sets all that it draws with on each call: the program, texture unit 0,
    // the texture bound to it, and the sampler's uniform, which holds the unit's number and not
    // the texture's name. The texture is made once in the constructor and kept by the closure.
    const auto package = show({{"main.lua", R"(
        local gl, glib, helper = require 'gl', require 'glib', require 'effect_helper'
        return {new = function()
            local root = (require 'object').new()
            local canvas = assert((require 'bitmap').newWithSize(100, 60))
            canvas:clear(0, 255, 0)
            local texture = glib.createTexture(canvas, 'own')
            local program = assert(helper.loadProgram(
                'attribute vec2 a_position; attribute vec2 a_tex_coordinate; varying vec2 v; ' ..
                'void main() { v = a_tex_coordinate; gl_Position = vec4(a_position * 0.2, 0.0, 1.0); }',
                'precision mediump float; uniform sampler2D u_texture; varying vec2 v; ' ..
                'void main() { gl_FragColor = texture2D(u_texture, v); }',
                {'a_position', 'a_tex_coordinate'}, {'u_texture'}))
            root.drawBackside = true
            function root:preDraw()
                gl.glUseProgram(program.program)
                gl.glActiveTexture(gl.GL_TEXTURE0)
                gl.glBindTexture(gl.GL_TEXTURE_2D, texture)
                gl.glUniform1i(program.u_texture_handle, 0)
                helper.drawQuad(program)
            end
            return root
        end}
    )"}});
    ASSERT_TRUE(package);
    // The shader shrinks the quad to 0.2 of the window around the centre: 0.2 times 240 is 48
    // units to each side, and 0.2 times 427 is about 85 up and down. So (40, 70) lies inside the
    // quad and (60, 0) outside it, whatever the size of the texture.
    EXPECT_THAT(pixel({0, 0}), isColor({0, 255, 0}));
    EXPECT_THAT(pixel({40, 70}), isColor({0, 255, 0}));
    EXPECT_THAT(pixel({60, 0}), isColor({0, 0, 0}));
}

} // namespace
} // namespace vosa::script
