#include "script/script_test.h"

namespace vosa::script {
namespace {

// A package whose constructor prints what it finds: each case is a line of its log.
struct Printed {
    const char* what;
    const char* line;
};

void expectLines(const test::TestLog& log, std::initializer_list<Printed> lines) {
    for (const auto& [what, line] : lines)
        EXPECT_TRUE(log.contains(line)) << what << ": " << line << "\nin:\n"
                                        << fmt::format("{}", fmt::join(log.lines(), "\n"));
}

TEST_F(ScriptTest, TheDrawingModulesTakeTheirArgumentsAsTheAppsScreensGiveThem) {
    const std::string red = test::pngOf(test::plainPicture({96, 64}, kRed));
    const auto package = show({{"red.png", red}, {"main.lua", R"(
        local circle, outline = require 'circle', require 'circle_outline'
        local image, button = require 'image', require 'button'
        return {new = function()
            local root = (require 'object').new('root')
            local ok = circle.new('OK button', 100, 100, '#BDDB31', true)
            local shadow = ok.children[1]
            print('shadow', #ok.children, shadow.size.width, shadow.size.height, shadow.position.y)
            print('colour', ('%.3f %.3f %.3f'):format(ok.color.red * 255, ok.color.green * 255, ok.color.blue * 255))
            local face = circle.new('face', 300, 300, {red = 1, green = 0, blue = 0}, false, true)
            local hollow = face.children[1]
            print('inner', #face.children, hollow.size.width, hollow.size.height, hollow.position.y)
            print('grey', circle.new('grey', 10, 10, {green = 1}).color.red)
            local unnamed = circle.new(40, 40, '#00CC66', true)
            print('unnamed', unnamed.identifier, #unnamed.children)
            local unseen = outline.new('Unseen', 12, 12, nil, false)
            print('unseen', unseen.size.width, rgb2hex(unseen.color))
            print('ring', getmetatable(outline.new('Seen', 12, 12, '#ffffff', true)), #outline.new('Seen', 12, 12, '#ffffff', true).children)

            local picture = image.new('red.png')
            picture.size.width = 10
            local view = (require 'image_ref').new(picture)
            local flipped = (require 'image_copy').new(picture)
            print('view', getmetatable(view), view.size.width, view.size.height, view.blackness, view.identifier)
            print('copy', getmetatable(flipped), flipped.size.width)
            local layer = (require 'fbo_object').new('layer', 50, 40)
            local layerView = (require 'fbo_ref').new(layer)
            print('layer view', getmetatable(layerView), layerView.size.width, layerView.size.height, layerView.identifier)

            local bitmap = (require 'bitmap').newWithSize(8, 4)
            print('mirror', getmetatable((require 'image_mirror').new(bitmap)), (require 'image_mirror').new(bitmap).size.width)
            local icon = button.new(picture)
            local shared = (require 'button_ref').new(icon)
            print('button', icon.texture_id == picture.texture_id, shared.size.width, shared.blackness)
            icon.texture_id = (image.new('red.png')).texture_id
            print('swapped', icon.size.width)
            root:add(view)
            return root
        end}
    )"}});
    ASSERT_TRUE(package);
    expectLines(driver.host.log, {{"a drop shadow", "shadow\t1\t125\t125\t8.203125"},
                                  {"a # colour", "colour\t189.000 219.000 49.000"},
                                  {"an inner shadow", "inner\t1\t300\t307.6171875\t3.80859375"},
                                  {"a colour without red", "grey\t0.3"},
                                  {"the size first", "unnamed\timage(circle 40x40)\t1"},
                                  {"an outline of no colour", "unseen\t12\t000000"},
                                  {"an outline", "ring\tcircle_outline\t1"},
                                  {"a shared picture", "view\timage_ref\t10\t64\t1\timage_reference("},
                                  {"a flipped one", "copy\timage_copy\t10"},
                                  {"a layer's view", "layer view\tfbo_ref\t50\t40\timage_reference(layer"},
                                  {"a mirror of a bitmap", "mirror\timage_mirror\t8"},
                                  {"a button of a node", "button\ttrue\t10\t1"},
                                  {"another picture", "swapped\t10"}});
    EXPECT_THAT(pixel(), isColor(kRed));
}

TEST_F(ScriptTest, FontsMeasureAndDrawIntoABitmapWhosePixelsAScriptReads) {
    const auto package = show({{"main.lua", R"(
        local fonts, bitmap, arrays = require 'fonts', require 'bitmap', require 'arrays'
        return {new = function()
            local font = fonts.defaultFont()
            local whole = fonts.measureText('Wide words', font, 20)
            local head = fonts.measureSubText('Wide words', 1, 4, font, 20)
            local _, height = fonts.measureSubText('Wide words', 3, 0, font, 20)
            print('sub', head > 0, head < whole, height > 0)
            print('fits', fonts.getCharacterCount('Wide words', font, 20, head), fonts.getCharacterCount('', font, 20, 100),
                  fonts.getCharacterCount('Wide', font, 20, 0), fonts.getCharacterCount('a\xc3\xa4', font, 20, fonts.measureText('a', font, 20)))
            print('bold', fonts.copyWithStyle(font, fonts.BOLD) ~= nil)
            local target = bitmap.newWithSize(64, 32)
            fonts.renderText('WW', 2, 24, font, 24, target)
            local pixels = target:getPixelData()
            local lit = 0
            for i = 0, pixels.length - 1 do
                if pixels.data[i] == -1 then lit = lit + 1 end
            end
            print('drawn', pixels.length, lit > 20)
            target:clear(0, 0, 0, 0)
            target:setPixel(3, 1, 0xFF0000FF)
            pixels = target:getPixelData()
            print('pixel', pixels.data[1 * 64 + 3], pixels.data[0], #pixels.data)
            local made = arrays.newIntArray(4)
            made.data[3] = 0xFFFFFFFF
            made.data[0] = -5.0
            print('array', made.length, made.data[0], made.data[3], made.data[1])
            return (require 'object').new()
        end}
    )"}});
    ASSERT_TRUE(package);
    expectLines(driver.host.log, {{"a range", "sub\ttrue\ttrue\ttrue"},
                                  {"whole characters that fit", "fits\t4\t0\t0\t1"},
                                  {"a styled copy", "bold\ttrue"},
                                  {"white text", "drawn\t2048\ttrue"},
                                  {"a pixel set and read", "pixel\t-16776961\t0\t2048"},
                                  {"the array's elements", "array\t4\t-5\t-1\t0"}});
}

// Each refusal is the script's error, which it can catch, and the package goes on.
TEST_F(ScriptTest, TheNewModulesRefuseWhatTheyCannotDo) {
    // Each is a statement.
    constexpr std::pair<const char*, const char*> kCases[] = {
        {"local _ = arrays.newIntArray(4).data[4]", "Index out of bounds: 4"},
        {"local _ = arrays.newIntArray(4).data[-1]", "Index out of bounds: -1"},
        {"local _ = arrays.newIntArray(4).data[1.5]", "Index out of bounds: 1.5"},
        {"local _ = arrays.newIntArray(4).data.x", "Index should be a number"},
        {"arrays.newIntArray(4).data[0] = 'x'", "Value should be a number"},
        {"arrays.newIntArray(4).data[0] = 2^40", "bad argument #3"},
        {"print('refused', arrays.newIntArray(0))", "refused\tnil\tParameter #1 should be a positive integer."},
        {"print('refused', arrays.newIntArray(-3))", "refused\tnil\tParameter #1 should be a positive integer."},
        {"print('refused', arrays.newIntArray('4'))", "refused\tnil\tParameter #1 should be a number."},
        {"fonts.measureText('x', nil, 1/0)", "bad argument #3 to 'measureText'"},
        {"fonts.renderText('x', 0, 0, nil, 1e6, bitmap.newWithSize(2, 2))", "bad argument #5 to 'renderText'"},
        {"fonts.getCharacterCount(('x'):rep(2 << 20), nil, 20, 100)", "a text of at most a million bytes"},
        {"fonts.measureSubText('x', 0, 1, nil, 20)", "bad argument #2 to 'measureSubText'"},
        {"fonts.copyWithStyle(fonts.defaultFont(), 4)", "bad argument #2 to 'copyWithStyle'"},
        {"sprite.newSheet('none.png', 2000, 1)", "bad argument #2 to 'newSheet'"},
        {"sprite.newSheet('none.png', 64, 64)", "a sheet of at most 1024 frames"},
        {"sprite.newFromSheet(sprite.newSheet('none.png', 1, 1), true, 1, 0)", "bad argument #4 to 'newFromSheet'"},
        {"matrix2.mul(matrix2.identity(), {cols = {{1}}})", "four columns of four numbers"},
        {"rgb2hex({red = 2, green = 0, blue = 0})", "red should be a number from 0 to 255"},
        {"local t = {} t.t = t shallowCopy(t)", "tables nested more than 200 deep"},
        {"local a, b = {}, {} a.a, b.a = a, b recursive_compare(a, b)", "tables nested more than 200 deep"},
    };
    driver.host.log.allowError("sprite sheet could not be loaded");
    std::string body;
    for (const auto& [call, error] : kCases)
        body += fmt::format("print('case', select(2, pcall(function() {} end)))\n", call);
    const auto package = show({{"main.lua", fmt::format(R"(
        local arrays, fonts, bitmap, sprite, matrix2 = require 'arrays', require 'fonts', require 'bitmap',
            require 'sprite', require 'matrix2'
        return {{new = function()
            {}
            print('went on')
            return (require 'object').new()
        end}}
    )",
                                                        body)}});
    ASSERT_TRUE(package);
    for (const auto& [call, error] : kCases)
        expectLines(driver.host.log, {{call, error}});
    EXPECT_TRUE(driver.host.log.contains("went on"));
}

} // namespace
} // namespace vosa::script
