/*
 * Drives the photo picker, the contact picker and the question dialog by mouse and keys, and
 * checks what their callbacks report and what they draw. Photos are written to a folder, listed
 * and decoded while the event loop runs, so the tests wait for loading to end before they look or
 * click. Clicks are in layout units, but the other pointer calls and the pixels of snapshots are
 * in screen pixels.
 */
#include "desktop/desktop_test.h"
#include "desktop/views/contact_picker.h"
#include "desktop/views/photo_picker.h"
#include "desktop/views/question_dialog.h"
#include "support/driver.h"

namespace vosa::desktop {
namespace {

using test::isColor;
using testing::ElementsAre;

struct Pickers : DesktopTest {
    void openPhotos() {
        // A new picker over the same library stands for the app after a restart, since what is to
        // survive is in the library's file.
        photos.emplace(views, library);
        photos->onPhotoPicked = [this](bool success) { picks.push_back(success); };
    }

    void browse() {
        photos->startPickingPhoto({100, 100});
        host.runEventsUntil([&] { return !photos->isLoading(); });
        // The first wait is for the list. Drawing it asks for the thumbnails, so a second wait is
        // needed.
        photos->snapshot();
        host.runEventsUntil([&] { return !photos->isLoading(); });
    }

    // Stored 400 by 200 with its left half red, and marked as to be turned a quarter to the right.
    std::string sidewaysPhoto() {
        auto red = host::Bitmap::newWithSize(200, 200).value();
        red.clear(rgb(0xFF0000));
        const auto stored = host::Bitmap::newWithSize(400, 200)->overlay(red, {}).value();
        // The literal is split before Exif because E is a hexadecimal digit and would be read into
        // the escape in front of it.
        constexpr char kExif[] = "\xFF\xE1\0\x22"
                                 "Exif\0\0MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0";
        // A JPEG opens with a two-byte marker, and the block goes right after it. The explicit
        // length keeps the zeros inside the block and leaves out the one that ends the literal.
        return host.handOver.bitmaps.encode(stored, host::ImageFormat::jpg)->insert(2, kExif, sizeof kExif - 1);
    }

    PhotoLibrary library{host.documents / "photos", host.documents / "kept.jpg"};
    std::optional<PhotoPicker> photos;
    std::vector<bool> picks;
};

TEST_F(Pickers, APhotoComesUprightAndShrunkAndSurvivesARestore) {
    // Only this file is to be listed: its extension is in capitals and it lies in a subfolder,
    // while the others are in a hidden folder or are no photo.
    host.documents.write("photos/trip/a.JPG", sidewaysPhoto());
    host.documents.write("photos/.hidden/b.jpg", "");
    host.documents.write("photos/notes.txt", "");
    openPhotos();
    browse();
    // Turned to the right, the red left half becomes the top half, where this pixel of the
    // thumbnail lies.
    EXPECT_THAT(photos->snapshot()->pixel(160, 200), isColor(rgb(0xFF0000), 8));
    // The place of a second photo is empty, so the click picks nothing and the picker stays open.
    click({240, 150});
    EXPECT_TRUE(photos->isOpen());
    click({80, 150});
    host.runEventsUntil([&] { return !picks.empty(); });

    const host::Bitmap photo = photos->getBitmap().value();
    // Upright, the photo is 200 by 400, and fitted into the 100 by 100 asked for it becomes 50 by
    // 100.
    EXPECT_EQ((PixelSize{photo.width(), photo.height()}), (PixelSize{50, 100}));
    EXPECT_THAT(photo.pixel(25, 10), isColor(rgb(0xFF0000), 8));

    openPhotos();
    photos->checkRestorePhoto();
    // A kept photo comes back only when the library says that the app was restored. The restore
    // then reports success just as a pick does.
    EXPECT_FALSE(photos->getBitmap());
    library.restored = true;
    photos->checkRestorePhoto();
    host.events.run();
    EXPECT_EQ(photos->getBitmap().value().height(), 100);
    EXPECT_THAT(picks, ElementsAre(true, true));
    photos->cleanup();
    EXPECT_FALSE(photos->getBitmap() || std::filesystem::exists(library.keptPick));
}

// Thumbnails made in a small window are made again when it grows, as sharp as those of a picker opened there.
TEST_F(Pickers, ThumbnailsFollowAGrowingWindow) {
    auto stripes = host::Bitmap::newWithSize(400, 400).value();
    // Black stripes of 4 pixels in every 8 are fine enough that a small thumbnail scaled up would
    // not match one made at full size.
    for (int x = 0; x < 400; x += 8) {
        auto stripe = host::Bitmap::newWithSize(4, 400).value();
        stripe.clear(rgb(0x000000));
        stripes = stripes.overlay(stripe, {double(x), 0}).value();
    }
    host.documents.write("photos/stripes.png", *host.handOver.bitmaps.encode(stripes, host::ImageFormat::png));
    const auto shown = [&] {
        // The first drawing asks for thumbnails of the present size, and the second shows them.
        photos->snapshot();
        host.runEventsUntil([&] { return !photos->isLoading(); });
        return photos->snapshot().value().getPixelData();
    };

    openPhotos();
    browse();
    const auto sharp = shown();

    views.setSurface({240, 427});
    openPhotos();
    browse();
    views.setSurface({960, 1708});
    EXPECT_EQ(shown(), sharp);
}

TEST_F(Pickers, ABrokenPhotoAndEscBothFail) {
    openPhotos();
    browse();
    look(*photos, "photos_none");
    views.key(Key::escape);

    library.folder = host.documents / "gallery";
    std::filesystem::copy(host.platform().assets.locate("gallery"), library.folder);
    // The time an hour ahead makes the broken file the newest, and one press of the down key
    // reaches it. It has only the start of a PNG, so decoding fails.
    std::filesystem::last_write_time(host.documents.write("gallery/broken.png", "\x89PNG"),
                                     std::filesystem::file_time_type::clock::now() + 1h);
    browse();
    views.key(Key::down);
    look(*photos, "photos");
    views.key(Key::enter);
    host.runEventsUntil([&] { return picks.size() == 2; });
    EXPECT_THAT(picks, ElementsAre(false, false));
}

TEST_F(Pickers, AContactIsPickedFromAListThatScrolls) {
    std::string cards;
    // Numbers of two digits, 10 to 39, keep the names in the same order when sorted as text.
    for (int i = 10; i < 40; ++i)
        cards += fmt::format("BEGIN:VCARD\nFN:Õie {0}\nTEL;CELL:+372 5550 01{0}\nEND:VCARD\n", i);
    ContactPicker picker(views, host.documents.write("contacts.vcf", cards));
    std::vector<std::string> picked;
    picker.onContactPicked = [&](const auto& contact) { picked.push_back(contact ? contact->name : "none"); };

    picker.startPickingContact();
    views.wheel({480, 800}, -1);
    look(picker, "contacts");
    // The wheel step and the drag over two rows of 76 units bring the fourth contact, Õie 13, to
    // where the click lands. The release that ends the drag must pick nothing.
    views.press({480, 1000});
    views.move({480, 1000 - 2 * 76 * kDensity});
    views.release({480, 1000 - 2 * 76 * kDensity});
    click({240, 100});

    picker.startPickingContact();
    views.key(Key::end);
    click({240, 840});
    picker.startPickingContact();
    // The corner control closes the list, which is reported as no contact.
    click({36, 36});
    EXPECT_THAT(picked, ElementsAre("Õie 13", "Õie 39", "none"));
}

// A row that the pointer is over is lit, and no longer once the pointer has left the window.
TEST_F(Pickers, TheHighlightGoesWithThePointer) {
    ContactPicker picker(views,
                         host.documents.write("contacts.vcf", "BEGIN:VCARD\nFN:Mari\nTEL:+372 5550 0101\nEND:VCARD\n"));
    picker.startPickingContact();
    const auto plain = picker.snapshot()->getPixelData();
    // Pixel 250 is 125 layout units down, on the row of the only contact.
    views.move({480, 250});
    EXPECT_NE(picker.snapshot()->getPixelData(), plain);
    views.leave();
    EXPECT_EQ(picker.snapshot()->getPixelData(), plain);
}

TEST_F(Pickers, ADialogActsOnlyOnYes) {
    QuestionDialog dialog(views);
    int agreed = 0;
    // Both keys close the dialog, so it can be asked again, but only enter runs the action. Once
    // closed, it no longer takes enter.
    for (const Key key : {Key::escape, Key::enter}) {
        dialog.ask(
            {"Location is off", "Switch location services on to be seen on the map?", "Yes", "No", [&] { ++agreed; }});
        look(dialog, "dialog");
        EXPECT_TRUE(views.key(key));
    }
    EXPECT_EQ(agreed, 1);
    EXPECT_FALSE(views.key(Key::enter));
}

} // namespace
} // namespace vosa::desktop
