/*
 * Checks the rule that ties a package to its name: the name is the MD5 digest of the bytes in 32
 * hex digits, followed by ".zip". The tests go from the name alone, to name and bytes in memory,
 * to a file in the documents folder.
 */
#include "content/packages/package_check.h"
#include "support/driver.h"
#include "support/sample_files.h"

namespace vosa::content {
namespace {

TEST(PackageCheck, KnowsTheNameOfAPackage) {
    const struct {
        std::string_view name;
        bool isPackage;
    } cases[] = {
        {"d41d8cd98f00b204e9800998ecf8427e.zip", true},    {"D41D8CD98F00B204E9800998ECF8427E.zip", true},
        {"d41d8cd98f00b204e9800998ecf8427.zip", false},    {"d41d8cd98f00b204e9800998ecf8427g.zip", false},
        {"d41d8cd98f00b204e9800998ecf8427e.ZIP", false},   {"logo.zip", false},
        {"../41d8cd98f00b204e9800998ecf8427e.zip", false}, {"d41d8cd98f00b204e9800998ecf8427e", false},
    };
    // Hex digits may be of either case, but the extension must be in lower case and no folder may
    // come before the name.
    for (const auto& [name, isPackage] : cases)
        EXPECT_EQ(isPackageName(name), isPackage) << name;
}

TEST(PackageCheck, MatchesTheBytesToTheirName) {
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");

    // The digest is compared without regard to case, though md5Hex itself writes lower case.
    EXPECT_TRUE(checkPackage("900150983CD24FB0D6963F7D28E17F72.zip", "abc"));
    EXPECT_FALSE(checkPackage("900150983cd24fb0d6963f7d28e17f72.zip", "abd"));
    EXPECT_FALSE(checkPackage("abc.zip", "abc"));
}

TEST(PackageCheck, OpensOnlyAStoredPackageThatIsWhole) {
    test::Driver driver;
    const std::string archive = test::archiveOf({{"main.lua", "return {}"}});
    const std::string name = md5Hex(archive) + ".zip";
    ASSERT_TRUE(host::documents(name).writeAll(archive));
    ASSERT_TRUE(openPackage(host::documents(name)));

    std::string tampered = archive;
    // One flipped bit keeps the length and the name, but the digest no longer matches.
    tampered.back() ^= 1;
    ASSERT_TRUE(host::documents(name).writeAll(tampered));
    EXPECT_FALSE(openPackage(host::documents(name)));
    EXPECT_FALSE(openPackage(host::documents("missing.zip")));
}

} // namespace
} // namespace vosa::content
