/*
 * Runs Lua packages that use the effect, picture, mesh and bitmap modules, then judges them by
 * pixels of the drawn screen or by lines in the host's log. Each test builds its pictures in
 * memory, passes them to `show` as the package's files beside a `main.lua`, and stops if no
 * package comes back. Positions given to `pixel` count from the centre of the screen with y
 * downwards, the same way as the nodes' positions. The pictures are plain blocks of colour, so the
 * expected value at a point follows from simple arithmetic on sizes and offsets.
 */
#include "script/script_test.h"

namespace vosa::script {
namespace {

// What each effect draws of a white picture, through a script, over a black screen.
struct Case {
    const char* name;
    // Runs after `white`, `dot` and `copy` have been made, since the page cases already need
    // `white.texture_id` here. What it assigns is global, which is how `draw` finds it later.
    const char* setup; // in `new`, while the package's files can be read
    // For motion_blur the order matters: glUniform1i acts on the program in use, so glUseProgram
    // comes first, and the 0 it sets names the unit that GL_TEXTURE0 made active before the
    // blurred texture was bound.
    const char* draw;  // in `preDraw`
    // An offset from the centre: {100, -100} is 100 to the right and 100 above it.
    Point lit;         // white there
};

// The particle case is set up to stand still: one initial particle, a frequency of 0, and no speed
// or radius, so that it can be looked for at the centre.
constexpr Case kCases[] = {
    {"gaussian_blur",
     "blur = (require 'gaussian_blur').new(200, 200, true, 30)",
     "blur:copyContent(dot.texture_id) blur:applyBlur(2) blur:drawGL()",
     {0, 0}},
    {"bloom",
     "light = (require 'bloom').new(480, 854)",
     "light:applyBloom(dot.texture_id, 2) light:drawGL(dot.texture_id)",
     {0, 0}},
    {"motion_blur",
     "smear = (require 'motion_blur').new(200, 200, true, 30)",
     "smear:copyContent(dot.texture_id); smear:applyBlur(20, 0, 1); gl.glUseProgram(copy.program); "
     "gl.glActiveTexture(gl.GL_TEXTURE0); gl.glBindTexture(gl.GL_TEXTURE_2D, smear:getTextureId()); "
     "gl.glUniform1i(copy.u_texture_handle, 0); gl.glDisable(gl.GL_CULL_FACE); "
     "(require 'effect_helper').drawQuad(copy)",
     {0, 0}},
    {"plane",
     "page = (require 'pagecurl').new(200, 200, 20, 20, 30, white.texture_id)",
     "page:draw(flat, false)",
     {100, -100}},
    {"pagecurl",
     "page = (require 'pagecurl').new(200, 200, 20, 20, 30, white.texture_id)",
     "page:draw(flat, true, {x = 100, y = 0}, {x = 1, y = 0})",
     {150, -100}},
    {"particles",
     "sparks = (require 'particles').new({image = 'circle.png', frequency = 0, initialParticleCount = 1, "
     "speed = 0, speedVariation = 0, radius = 0, size = 20, lifespan = 100000}) sparks:start()",
     "sparks:update() sparks:draw(flat)",
     {0, 0}},
};

TEST_F(ScriptTest, EachEffectDrawsThroughAScript) {
    const std::string white = test::pngOf(test::plainPicture({200, 200}, {255, 255, 255}));
    // A white square of 40 by 40 in the middle of a black picture, covering pixels 80 to 119 each
    // way. The centre of the screen thus falls 20 pixels inside the white, which leaves it bright
    // after a blur has spread the edges.
    const std::string dot = [] {
        auto picture = test::plainPicture({200, 200}, {0, 0, 0});
        for (int y = 80; y < 120; ++y) {
            for (int x = 80; x < 120; ++x)
                picture.setPixel(x, y, {255, 255, 255});
        }
        return test::pngOf(picture);
    }();
    for (const Case& effect : kCases) {
        SCOPED_TRACE(effect.name);
        // The root gets no children: `white` and `dot` serve only as textures and are never added
        // to it. Any white on the screen therefore comes from what the effect draws in `preDraw`.
        // The placeholders are numbered, and `flat` maps 480 by 854 units, centred on the origin,
        // to the screen.
        const auto package = show({{"white.png", white},
                                   {"dot.png", dot},
                                   {"main.lua", fmt::format(R"(
            gl = require 'gl'
            local matrix = require 'matrix'
            flat = matrix.createOrthographicProjection(-240, 240, -427, 427, -500, 500)
            return {{new = function()
                local root = (require 'object').new()
                white = (require 'image').new('white.png')
                dot = (require 'image').new('dot.png')
                copy = (require 'effect_helper').loadProgram(
                    'attribute vec2 a_position; attribute vec2 a_tex_coordinate; varying vec2 v; ' ..
                    'void main() {{ v = a_tex_coordinate; gl_Position = vec4(a_position * 0.2, 0.0, 1.0); }}',
                    'precision mediump float; uniform sampler2D u_texture; varying vec2 v; ' ..
                    'void main() {{ gl_FragColor = texture2D(u_texture, v); }}',
                    {{'a_position', 'a_tex_coordinate'}}, {{'u_texture'}})
                {0}
                function root:preDraw() {1} end
                return root
            end}}
        )",
                                                            effect.setup, effect.draw)}});
        ASSERT_TRUE(package);
        // The allowance of 40 accepts a white that the effect has dimmed a little.
        EXPECT_THAT(pixel(effect.lit), isColor({255, 255, 255}, 40));
        look(effect.name);
    }
}

TEST_F(ScriptTest, TheOlderPicturesCropAndReflect) {
    auto picture = test::plainPicture({200, 100}, kRed);
    // Row 0 is the top row, so the upper half turns blue and rows 50 to 99 stay red. A crop taken
    // from the wrong height would show blue.
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 200; ++x)
            picture.setPixel(x, y, {0, 0, 255});
    }
    const auto package = show({{"two.png", test::pngOf(picture)}, {"main.lua", R"(
        return {new = function()
            local root = (require 'object').new()
            local cropped = root:add((require 'image_cropped').new('two.png', 100, 40, nil, 30))
            cropped.position.y = -200
            local mirrored = root:add((require 'image_mirror_old').new('two.png'))
            mirrored.position.x, mirrored.position.y = -120, 200
            local red = (require 'bitmap').newWithSize(200, 100)
            red:clear(255, 0, 0)
            local fromBitmap = root:add((require 'image_mirror_old').new(red, 'bitmap'))
            fromBitmap.position.x, fromBitmap.position.y = 120, 200
            return root
        end}
    )"}});
    ASSERT_TRUE(package);
    look();
    // The window is 100 × 40, centred across and moved down by 30: rows 60 to 100, all red.
    EXPECT_THAT(pixel({0, -200 + 20}), isColor(kRed));
    // This would be row 30 of the picture, above the window. Had the window not been moved down,
    // it would span rows 30 to 70 and show blue here.
    EXPECT_THAT(pixel({0, -200 - 20}), isColor({0, 0, 0}));
    // The window reaches 50 to either side of the centre, so 70 is outside it although the picture
    // itself reaches 100.
    EXPECT_THAT(pixel({70, -200 + 20}), isColor({0, 0, 0}));
    // A bitmap's mirror is the bitmap upside down, brightest at its near edge.
    EXPECT_THAT(pixel({120, 200 - 45}), isColor({220, 0, 0}, 40));
    // The mirrors are 200 wide and centred at -120 and 120, which leaves a gap from -20 to 20;
    // neither may draw into it.
    EXPECT_THAT(pixel({-10, 200 - 45}), isColor({0, 0, 0}));
}

TEST_F(ScriptTest, AMaskedImageAndAMeshAreNodesOfTheScript) {
    const std::string red = test::pngOf(test::plainPicture({100, 100}, kRed));
    // Two pixels stretched over the whole image: the left one opaque, the right one fully
    // transparent.
    const std::string half = [] {
        auto mask = test::plainPicture({2, 1}, {255, 255, 255});
        mask.setPixel(1, 0, {0, 0, 0, 0});
        return test::pngOf(mask);
    }();
    // Announced before `show`, because the script asks for this file while it is being loaded.
    // That call isn't wrapped in pcall, so it has to return instead of raising, or the two prints
    // after it would never run.
    driver.host.log.expectError("absent.obj");
    // The faulty models fail at different depths. `bad.obj` breaks on its own second line, whereas
    // `textured.obj` is readable and fails only through its material, whose texture `absent.png`
    // isn't among the files.
    const auto package = show({{"red.png", red},
                               {"mask.png", half},
                               {"grey.obj", "v -10 -10 0\nv 10 -10 0\nv 0 10 0\nvn 0 0 -1\nf 1//1 2//1 3//1"},
                               {"bad.obj", "v 1 2 -5\nf 1 2 -5"},
                               {"textured.obj", "mtllib m.mtl\nusemtl skin"},
                               {"m.mtl", "newmtl skin\nmap_Kd absent.png"},
                               {"main.lua", R"(
        return {new = function()
            local root = (require 'object').new()
            local masked = root:add((require 'masked_image').new('red.png', 'mask.png'))
            masked.position.y = -300
            local mesh = assert((require 'mesh').new('grey.obj'))
            mesh.position.y = 10
            root:add(mesh)
            print('missing', (require 'mesh').new('absent.obj'))
            print('bad model', pcall((require 'mesh').new, 'bad.obj'))
            print('bad texture', pcall((require 'mesh').new, 'textured.obj'))
            return root
        end}
    )"}});
    ASSERT_TRUE(package);
    const auto& log = driver.host.log;
    // Exactly one such line, although the script calls `mesh.new` four times.
    EXPECT_EQ(
        std::ranges::count_if(log.lines(), [](const std::string& line) { return line.starts_with("program = "); }), 1);
    // Lua's print puts tabs between its values, and pcall returns false ahead of the message,
    // hence the `\tfalse\t`.
    EXPECT_TRUE(log.contains("bad model\tfalse\terror reading file \"bad.obj\", line 2, \"1 2 -5\"\nstack traceback:"));
    EXPECT_TRUE(log.contains("bad texture\tfalse\tFailed to load bitmap"));
    look();
    // The image reaches from -50 to 50, and both samples lie 40 from its centre, well away from
    // the middle where the mask's two pixels may blend.
    EXPECT_THAT(pixel({-40, -300}), isColor(kRed));
    EXPECT_THAT(pixel({40, -300}), isColor({0, 0, 0}, 10));
    // The vertices lie within 10 units of the mesh's origin, which is at 10, so at one pixel a
    // unit the triangle would end at 20. White at 100 shows that a mesh is drawn on a larger scale
    // than the pictures.
    EXPECT_THAT(pixel({0, 100}), isColor({255, 255, 255}));
}

// A package draws into bitmaps of its own, rich text included, and shows them as pictures, masks and buttons.
TEST_F(ScriptTest, APackageShowsBitmapsOfItsOwn) {
    // The script asserts that the text is less than 50 high because the later steps depend on it:
    // `lower` is cut from row 50 down and must be plain red for the mask and the button to be
    // checked by colour. A size of 0 has to give nil and not an error, or `new` would never reach
    // its return.
    const auto package = show({{"main.lua", R"(
        local bitmap = require 'bitmap'
        return {new = function()
            local root = (require 'object').new()
            local canvas = assert(bitmap.newWithSize(100, 100))
            canvas:clear(255, 0, 0)
            local words = assert((require 'textview_render').renderHtmlWithShadow(
                '<b>WWWW</b>', 100, -1, 0, 24, nil, 1, 0, 0, 0, 0, 0x19))
            assert(words:getHeight() > 0 and words:getHeight() < 50)
            words:renderToBitmap(canvas, 0, 0)
            root:add((require 'image').new(canvas, 'bitmap'))

            local white = assert(bitmap.newWithSize(1, 1))
            white:clear(255, 255, 255)
            local mask = assert(assert(bitmap.newWithSize(2, 1)):overlay(white, 0, 0))
            local lower = assert(canvas:copyRegion(0, 50, 100, 50))
            local masked = root:add((require 'masked_image').new(lower, mask, 'bitmap', 'bitmap'))
            masked.position.y = -200
            local button = root:add((require 'button').new(assert(lower:scale(50, 50)), 'bitmap'))
            button.position.y = 200
            assert(bitmap.newWithSize(0, 10) == nil)
            return root
        end}
    )"}});
    ASSERT_TRUE(package);
    look();
    EXPECT_THAT(pixel({0, 30}), isColor(kRed));
    // Counts the white pixels in the top 30 rows of the canvas. Green tells text from background,
    // since the red has none, and each comparison adds 0 or 1. `driver.pixel` takes screen
    // positions, so the centre is added here.
    int lit = 0;
    for (int x = -50; x < 50; ++x) {
        for (int y = -50; y < -20; ++y)
            lit += driver.pixel(kCentre + Point{double(x), double(y)}).green > 200;
    }
    EXPECT_GT(lit, 20) << "no white text at the top of the picture";
    // The mask lets the left half through, and the button is the lower half at half size.
    EXPECT_THAT(pixel({-40, -200}), isColor(kRed, 10));
    EXPECT_THAT(pixel({40, -200}), isColor({0, 0, 0}, 10));
    EXPECT_THAT(pixel({20, 200}), isColor(kRed));
    // The button is 50 wide and ends 25 from its centre, so 20 falls inside and 30 outside.
    EXPECT_THAT(pixel({30, 200}), isColor({0, 0, 0}, 10));
}

// What a package is told of arguments that are wrong, each in the order in which they are tested.
TEST_F(ScriptTest, BitmapsAndBloomsTellWhatIsWrongWithTheirArguments) {
    // `told` prints the second result, the message that follows the failed first one. Several
    // calls are wrong in two ways to show which test comes first: `newWithSize(0, 10, 'x')`
    // complains of the size, not of the bits. Fractions are cut towards zero, so -2.5 is reported
    // as -2, and 0.5 becomes 0 and is refused as bloom's first parameter before the 'x' is looked
    // at. Strings such as '10' are refused even though Lua could convert them.
    const auto package = show({{"main.lua", R"(
        local bitmap, bloom, sys = require 'bitmap', require 'bloom', require 'sys'
        local function told(...) print(select(2, ...)) end
        return {new = function()
            told(bitmap.newWithSize('10', 10))
            told(bitmap.newWithSize(0, 10, 'x'))
            told(bitmap.newWithSize(10, 10, '8'))
            told(bitmap.newWithSize(10, 10, 16))
            told(bitmap.newFromData(nil))
            told(sys.createBitmap(-2.5, 3))
            local coverage = assert(sys.createBitmap(3, 2, 8))
            print('coverage', coverage.width, coverage.height, coverage:clear(1, 2, 3))
            told(bloom.new('480', 10))
            told(bloom.new(0.5, 'x'))
            told(bloom.new(10, 'x'))
            told(bloom.new(10, 0))
            told(bloom.new(10, 10, '0.5'))
            told(bloom.new(10, 10, 1.2))
            print('bloom', bloom.new(10, 10) ~= nil)
            return (require 'object').new()
        end}
    )"}});
    ASSERT_TRUE(package);
    // Each text has to equal a whole line of the log; the order of the lines isn't compared.
    for (const char* line : {
             "Parameters width and height should be numbers",
             "Parameters width and height should be positive numbers. (0 x 10)",
             "Parameter bitsPerPixel should be a number",
             "Unsupported bitmap format, bitsPerPixel=16",
             "Invalid parameter",
             "Parameters width and height should be positive numbers. (-2 x 3)",
             "coverage\t3\t2\ttrue",
             "Parameter #1 is not a number",
             "Parameter #1 should not be negative",
             "Parameter #2 is not a number",
             "Parameter #2 should not be negative",
             "Parameter #3 is not a number",
             "Parameter #3 should have value between 0 and 1",
             "bloom\ttrue",
         })
        EXPECT_THAT(driver.host.log.lines(), testing::Contains(line));
}

// A package may fill the texture that it has bound with a bitmap of its own.
TEST_F(ScriptTest, APackageUploadsABitmapIntoTheBoundTexture) {
    // `bitmapTexImage` is given no texture and fills the one that is bound, so the picture's own
    // has to be bound first. The picture was made from the red bitmap, and green at its centre
    // shows that its texture was replaced.
    const auto package = show({{"main.lua", R"(
        local bitmap, gl, sys = require 'bitmap', require 'gl', require 'sys'
        return {new = function()
            local red = assert(bitmap.newWithSize(50, 50))
            red:clear(255, 0, 0)
            local shown = (require 'image').new(red, 'bitmap')
            local green = assert(sys.createBitmap(50, 50))
            green:clear(0, 255, 0)
            gl.glBindTexture(gl.GL_TEXTURE_2D, shown.texture_id)
            sys.bitmapTexImage(green)
            return shown
        end}
    )"}});
    ASSERT_TRUE(package);
    EXPECT_THAT(pixel(), isColor({0, 255, 0}));
}

} // namespace
} // namespace vosa::script
