/*
 * Checks three rules of the member editors without starting the app: the size a photo is scaled
 * to, how phone numbers are cleaned and matched, and the file name a picture gets.
 */
#include "app/views/members/framing.h"
#include "app/views/members/phone_numbers.h"
#include "app/views/members/profile.h"

#include <gtest/gtest.h>

namespace vosa::test {
namespace {

TEST(MembersRules, APhotoIsPreparedToCoverTheScreenAndFitATexture) {
    using enum app::Preparation;
    // To cover 480 by 854 the larger ratio wins: 1024x768 grows by 854/768, and 1138.7 is cut to
    // 1138, while 501x1024 shrinks by 480/501 to 981 high. Wide strips stop at 2048.
    const struct {
        PixelSize photo;
        app::Preparation preparation;
        PixelSize expected;
    } cases[] = {{{1024, 768}, coverScreen, {1138, 854}}, {{768, 1024}, coverScreen, {640, 854}},
                 {{501, 1024}, coverScreen, {480, 981}},  {{400, 300}, coverScreen, {400, 300}},
                 {{1024, 200}, coverScreen, {2048, 400}}, {{1024, 1}, coverScreen, {2048, 2}},
                 {{1800, 900}, fitTexture, {1800, 900}},  {{1000, 4000}, fitTexture, {500, 2000}}};
    for (const auto& [photo, preparation, expected] : cases)
        EXPECT_EQ(app::preparedSize(photo, {480, 854}, preparation), expected) << photo.width << "x" << photo.height;
}

TEST(MembersRules, ANumberBelongsToTheFamilyIfItIsPartOfAMembers) {
    EXPECT_EQ(app::bareNumber("+12 345 (678)"), "12345678");
    EXPECT_EQ(app::numberTitle("+12  345\t678"), "+12-345-678");

    const data::List<data::Person> family{std::make_shared<data::Person>(), std::make_shared<data::Person>()};
    family[0]->identifier = "5550001";
    family[1]->phone = "12345678";
    // The number is searched for inside a member's, not the reverse, and the dot in "23.5678"
    // stands for the 4.
    for (const char* number : {"5550001", "2345678", "23.5678"})
        EXPECT_TRUE(app::belongsToFamily(number, family)) << number;
    EXPECT_FALSE(app::belongsToFamily("123456789", family));
}

TEST(MembersRules, APicturesNameIsTheRecordsOwnAndStaysInItsFolder) {
    const auto home = std::make_shared<data::Home>();
    home->name = "../Home";
    EXPECT_EQ(app::Profile(home).fileStem(), ".._Home");
    // The product id takes precedence over the name, and the id over both.
    home->productId = "line-1";
    EXPECT_EQ(app::Profile(home).fileStem(), "line-1");
    home->id = data::Id(std::int64_t{512});
    EXPECT_EQ(app::Profile(home).fileStem(), "512");
}

} // namespace

} // namespace vosa::test
