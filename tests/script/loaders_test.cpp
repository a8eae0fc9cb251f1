/*
 * Checks the script modules that build content out of another stored archive, at once or on
 * demand. An outer package makes one object from each loader and prints what it got, so the first
 * half reads the log. The second half drives the remaining lazy loader from C++ through loading,
 * loading again and unloading.
 */
#include "script/script_test.h"
#include "widgets/containers/lazy_loader.h"

namespace vosa::script {
namespace {

TEST_F(ScriptTest, ThePackageLoadersBuildFromStoredArchives) {
    const std::string red = test::pngOf(test::plainPicture({40, 40}, kRed));
    // Either script could answer to 'main', but only the one at the root prints and returns a
    // picture, so the log tells which was run.
    const std::string inner = store({{"scripts/main.lua", "return {new = function() end}"},
                                     {"main.lua", R"(
        return {new = function(a, b)
            print('inner', a, b, zipfile ~= nil)
            return (require 'image').new('inner.png')
        end})"},
                                     {"inner.png", red}});
    const auto package = show({{"logo.png", red},
                               {"main.lua", fmt::format(R"(
        local lazy = require 'lazyziprequire'
        return {{new = function()
            local root = (require 'object').new()
            local built = (require 'ziprequire').new('{0}', 'main', 7, 'x')
            print('parameters', built.parameters[1], built.parameters[2], built.identifier)
            local missing = (require 'ziprequire').new('0123456789abcdef0123456789abcdef.zip', 'main')
            print('missing', missing.identifier, missing.source, #missing.parameters)

            local logo = root:add(lazy.new('{0}', 'image', 'logo.png'))
            logo:load_content()
            print('logo', logo.loaded, logo.content.identifier)
            root.later = root:add((require 'lazyziprequire2').new('{0}', 'main', 1, 2))
            function root.later:loadlistener() print('listened', self.loaded) end
            root.later.position.x = 100
            return root
        end}}
    )",
                                                        inner)}});
    ASSERT_TRUE(package);
    const auto& log = driver.host.log;
    EXPECT_TRUE(log.contains("inner\t7\tx\ttrue"));
    EXPECT_TRUE(log.contains("parameters\t7\tx\timage(zipfile,inner.png,40x40)"));
    EXPECT_TRUE(log.contains("checking scripts/main.lua"));
    EXPECT_TRUE(log.contains("zipfile open failed 0123456789abcdef0123456789abcdef.zip"));
    // An archive that can't be opened still gives an object, with no parameters, so the script
    // runs on to the lines below it.
    EXPECT_TRUE(log.contains("missing\tziprequire\tmain\t0"));
    EXPECT_TRUE(log.contains("WARNING: zip file is open!"));
    // The inner archive has no logo.png, so red here means the name was found in the outer one.
    EXPECT_THAT(pixel(), isColor(kRed)); // the outer package's picture

    auto& later = dynamic_cast<widgets::LazyLoader&>(driver.get("lazyziprequire"));
    later.load_content();
    const auto first = later.content;
    // Loading what is already loaded keeps the same content and doesn't call the listener again,
    // hence one line in the log after two calls.
    later.load_content();
    EXPECT_EQ(later.content, first);
    EXPECT_EQ(log.count("listened\ttrue"), 1);
    later.unload_content();
    later.load_content();
    EXPECT_NE(later.content, first);
    EXPECT_THAT(pixel({100, 0}), isColor(kRed));
    EXPECT_FALSE(scene::AssetScope::zipfile());
}

} // namespace
} // namespace vosa::script
