#include "script/script_test.h"

namespace vosa::script {
namespace {

// A white mask of each kind of node that shows a texture.
struct MaskCase {
    const char* kind;
    const char* mask; // a Lua expression, in the constructor
};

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
        driver.host.log.clear();
        const auto package = show({{"red.png", red},
                                   {"white.png", white},
                                   {"main.lua", fmt::format(R"(
            return {{new = function()
                local mask = {0}
                local masked = (require 'masked_image').new('red.png', mask, nil, 'image')
                print('masked', masked.identifier, masked.mask_texture_id == mask.texture_id, masked.color)
                return masked
            end}}
        )",
                                                            mask)}});
        ASSERT_TRUE(package);
        EXPECT_TRUE(driver.host.log.contains("masked\timage(zipfile,red.png,100x100)\ttrue\tnil"));
        driver.frame();
        int shown = 0;
        for (int y = -50; y < 50; y += 2) {
            for (int x = -50; x < 50; x += 2)
                shown += driver.pixel(kCentre + Point{double(x), double(y)}).red > 200;
        }
        EXPECT_GT(shown, 10);
        EXPECT_THAT(pixel({-230, 400}), isColor({0, 0, 0}));
        EXPECT_THAT(pixel({60, 0}), isColor({0, 0, 0}));
    }
}

// What stands in for a masked image and a cropped one that cannot be made is a rectangle of its own colour.
TEST_F(ScriptTest, TheStandInsOfTheOlderPicturesAreRectanglesOfTheirColour) {
    driver.host.log.expectError("could not be loaded: missing.png");
    driver.host.log.expectError("has no texture");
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
    expectLines(driver.host.log, {{"a mask that is missing", "no mask\t0.3\t0.3\t480\t854"},
                                  {"a node that shows no texture", "no node\t0.3\t0.3\t480\t854"},
                                  {"a value that is no node", "not a node\t0.3\t0.3\t480\t854"},
                                  {"a picture that is missing", "no picture\t0.3\t0.3\t480\t854"},
                                  {"the window's size", "no crop\t0.3\t0.3\t30\t20"}});
}

// Closing the package's archive does nothing: its nodes read their files from it still, now and later.
TEST_F(ScriptTest, ClosingThePackagesArchiveLeavesItOpen) {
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
    driver.frame();
    expectLines(driver.host.log, {{"nothing", "closed"},
                                  {"its entries", "read\ttrue\t2"},
                                  {"a picture read later", "later\timage(zipfile,red.png,40x40)\tnil"}});
    EXPECT_THAT(pixel(), isColor(kRed));
}

// A placeholder that loads from a package's callback, long after its constructor, builds with its own archive.
TEST_F(ScriptTest, ALazyPlaceholderOpensItsArchiveAlsoFromALaterCallback) {
    const std::string green = test::pngOf(test::plainPicture({40, 40}, {0, 255, 0}));
    const std::string other = store({{"main.lua", "return {new = function() end}"}, {"pic.png", green}});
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
    EXPECT_FALSE(driver.host.log.contains("WARNING: zip file is open!"));
    EXPECT_TRUE(driver.host.log.contains("zipfile after\tnil"));
}

} // namespace
} // namespace vosa::script
