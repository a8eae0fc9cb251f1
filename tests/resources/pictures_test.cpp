// What the code relies on in the rendered pictures, and a new drawing could break unseen.

#include "base/c_ptr.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

namespace vosa {
namespace {

// Loads one picture from the resources directory. A picture that cannot be loaded throws with its
// name, so a missing file ends the test instead of passing a null pixbuf to the getters below.
class Picture {
public:
    explicit Picture(const std::string& name)
        : pixels_(gdk_pixbuf_new_from_file((VOSA_RESOURCES_DIR "/" + name).c_str(), nullptr)) {
        if (!pixels_)
            throw std::runtime_error("No picture " + name);
    }

    std::pair<int, int> size() const {
        return {gdk_pixbuf_get_width(pixels_.get()), gdk_pixbuf_get_height(pixels_.get())};
    }

    // Rows lie a rowstride apart, which may be more than width times 4, so y must go through it.
    // The picture must have four 8-bit channels, alpha last, and x and y must lie inside it.
    std::array<int, 4> at(int x, int y) const {
        const guint8* pixel = gdk_pixbuf_read_pixels(pixels_.get()) +
                              std::ptrdiff_t{y} * gdk_pixbuf_get_rowstride(pixels_.get()) + std::ptrdiff_t{x} * 4;
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }

    int alpha(int x, int y) const { return at(x, y)[3]; }

private:
    CPtr<GdkPixbuf, g_object_unref> pixels_;
};

TEST(Pictures, AreClearAndSolidWhereTheLayoutNeedsIt) {
    // The mask is used upside down, so its rows are written as 853 minus a distance: 853 - 188 is
    // row 665.
    const std::tuple<const char*, int, int, int, const char*> cases[] = {
        {"circle_shadow.png", 160, 262, 0, "it is drawn over its disc"},
        {"content/toggleDone_yes.png", 23, 9, 0, "the member's colour shows through"},
        {"timepicker/mask.png", 166, 853 - 188, 255, "the hour, upside down"},
        {"timepicker/mask.png", 314, 853 - 188, 255, "the minute, upside down"},
        {"timepicker/mask.png", 166, 853 - 245, 0, "the next hour"},
        {"coctail/ic_mask.png", 4, 208, 255, "the wide rim, upside down"},
        {"coctail/ic_mask.png", 4, 2, 0, "beside the narrow foot"},
    };
    for (const auto& [name, x, y, alpha, reason] : cases)
        EXPECT_EQ(Picture(name).alpha(x, y), alpha) << name << ": " << reason;
}

TEST(Pictures, ThatAreTintedAreWhite) {
    // All four channels are compared, so a translucent white pixel fails as well.
    constexpr std::array kWhite{255, 255, 255, 255};
    EXPECT_EQ(Picture("circle.png").at(128, 2), kWhite);
    EXPECT_EQ(Picture("circle_outline.png").at(18, 2), kWhite);
}

TEST(Pictures, MemberPinsShowTheFaceAndHideItsCorners) {
    for (int color = 1; color <= 10; ++color) {
        const Picture pin(fmt::format("map/user_icon_{}.png", color));
        EXPECT_EQ(pin.alpha(79, 78), 0);
        // The four points are the corners of a square whose middle is (79, 78), as (26 + 132) / 2
        // = 79. The pin is clear in that middle and solid at the corners.
        for (const auto& [x, y] : {std::pair{26, 25}, {132, 25}, {26, 131}, {132, 131}})
            EXPECT_EQ(pin.alpha(x, y), 255) << "colour " << color << " at " << x << ", " << y;
    }
}

TEST(Pictures, ThatReplaceEachOtherAreEqualInSize) {
    // A picture named in two pairs ties a whole group together: plusbtn equals both okbtn and
    // removebtn, so those two are equal as well.
    const std::pair<const char*, const char*> cases[] = {
        {"content/switch_on.png", "content/switch_off.png"},
        {"content/toggleDone_no.png", "content/toggleDone_yes.png"},
        {"content/toggleDone_no.png", "content/settings_tick.png"},
        {"paw/plusbtn.png", "paw/okbtn.png"},
        {"paw/plusbtn.png", "paw/removebtn.png"},
        {"paw/reminder_on.png", "paw/reminder_off.png"},
        {"paw/moi.png", "paw/moi_active.png"},
        {"icons/pencil.png", "icons/pencil_active.png"},
        {"icons/locked.png", "icons/unlocked.png"},
        {"icons/askPerm.png", "icons/permAsked.png"},
        {"map/type_1.png", "map/type_1_active.png"},
    };
    for (const auto& [one, other] : cases)
        EXPECT_EQ(Picture(one).size(), Picture(other).size()) << one << " and " << other;
}

} // namespace
} // namespace vosa
