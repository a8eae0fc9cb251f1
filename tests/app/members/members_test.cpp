#include "app/app_driver.h"
#include "app/faces.h"
#include "app/main_screen/magazine.h"
#include "app/views/members/app_gallery.h"
#include "app/views/members/avatar_picker.h"
#include "app/views/members/full_pic_picker.h"
#include "data/member_colors.h"
#include "scene/rectangle.h"
#include "widgets/controls/color_picker.h"
#include "widgets/controls/loading.h"
#include "widgets/fields/input.h"

namespace vosa::test {
namespace {

using host::PhoneType;

constexpr host::Rgba kRed{220, 40, 40};
constexpr host::Rgba kBlue{40, 40, 220};
// A face read back from its file has been through lossy compression, so its channels may stray a
// little from the colour that was painted.
constexpr int kJpegTolerance = 12;

// Red on the left and blue on the right.
host::Bitmap photo() {
    auto bitmap = *host::Bitmap::newWithSize(1024, 768);
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x)
            bitmap.setPixel(x, y, x < bitmap.width() / 2 ? kRed : kBlue);
    }
    return bitmap;
}

// People are looked up afresh by their current name, so the result is empty once a member has been
// renamed. The tests use this to see whether a new name was kept.
data::Ref<data::Person> member(std::string_view name) {
    return data::findFirst(data::manager().people.all(),
                           [&](const data::Person& person) { return person.name == name; });
}

// An id can hold a string or an integer, so the text is wrapped as a string id before it is
// compared.
data::Ref<data::Home> home(std::string_view productId) {
    return data::findFirst(data::manager().homes.getHomes(),
                           [&](const data::Home& home) { return home.productId == data::Id(std::string(productId)); });
}

// Holds the driver and the steps that several tests share. The app is not started here: a test
// calls startSignedIn itself or through editJaan, because the account and language differ.
class Members : public testing::Test {
protected:
    // Passes time after the tap so that the transition or request it starts can run before the
    // next step. Callers shorten the wait to 100 ms when a system picker is to open.
    void tap(std::string_view button, Milliseconds then = 1s) {
        driver.tapRound(button);
        driver.pass(then);
    }

    void tapCrop(const std::string& label) { tap(label + " button", 500ms); }
    bool says(const std::string& text) const { return driver.sees(widgets::plainText(text)); }
    bool hasCard(const data::Maybe<data::Id>& id) const { return driver.the<app::Magazine>().magazineExistsObject(id); }

    // Works from the page for adding a member, where the button is. The 100 ms let the contact
    // picker open before it is given its contact.
    void pickContact(const host::Contact& contact) {
        tap("People button", 100ms);
        driver.host.contacts->pick(contact);
        driver.pass(1s);
    }

    // Needs a photo picker that is already open, so callers tap the button that opens it first.
    void pickPhoto() {
        driver.host.photos.with(&FakePhotos::open).pick(photo());
        driver.pass(1200ms);
    }

    void editJaan(const std::string& language = "eng") {
        driver.startSignedIn({.language = language});
        driver.openCard("Jaan");
        driver.openTab("profile");
    }

    // Twenty backspaces empty the field before the new name is typed, which is enough for names of
    // up to 20 characters. The newline ends the input.
    void rename(const std::string& name) {
        driver.tap(driver.the<widgets::Input>());
        driver.type(std::string(20, '\b') + name + "\n");
    }

    // Jaan's account has no personal code.
    void signOnStrongly() {
        // Stands in for the phone's authenticator: it checks that the app asked for strong
        // authentication, fetches a token from the gateway's own login, and hands that token back
        // as the result. A failed ASSERT leaves this helper but not the test that called it.
        driver.tap(driver.get("Mobile-ID button"));
        driver.pass(1s);
        ASSERT_TRUE(driver.host.authenticators.with(&FakeAuthenticator::open).requests.back().strongAuth);
        const auto reply = data::exchange({.url = driver.gateway().origin() + "/sso2/UI/Login",
                                           .method = "POST",
                                           .headers = {"Content-Type: application/json"},
                                           .body = R"({"account": "jaan", "password": "demo", "strongAuth": true})",
                                           .caBundle = driver.gateway().caFile()},
                                          {});
        driver.host.authenticators->signOn(
            {nlohmann::json::parse(reply.value().body).at("token"), "profile-jaan", "profile-jaan"});
        driver.pass(2s);
    }

    AppDriver driver;
};

TEST_F(Members, AContactIsCheckedAndBecomesAMember) {
    driver.startSignedIn({.language = "rus"});
    driver.openCard("addnew");
    driver.snapshot("add");

    // A contact whose number is too short is answered with the same message as one that has no
    // number.
    pickContact({"Short", {{PhoneType::mobile, "123 456"}}});
    EXPECT_TRUE(says(texts().add.nonumber));
    // The number matches an existing member's although the contact has it without the country
    // code.
    pickContact({"Jaan", {{PhoneType::mobile, "5550 0102"}}});
    EXPECT_TRUE(says(texts().add.number_exists));
    EXPECT_FALSE(says(texts().add.nonumber));
    driver.snapshot("add-message");

    // With two numbers the user is asked which one to use, and the list shows them with dashes in
    // place of spaces.
    pickContact({"Tiit", {{PhoneType::mobile, "+372 5550 0177"}, {PhoneType::work, "600 0000"}}});
    driver.snapshot("add-numbers");
    driver.tapText("+372-5550-0177");
    driver.pass(1200ms);
    driver.tap(driver.get("moja"));
    driver.snapshot("add-person");
    // Choosing a number and filling in the form creates nothing yet; the member appears once Ready
    // is tapped.
    EXPECT_FALSE(member("Tiit"));

    tap("Ready button");
    const auto tiit = member("Tiit");
    ASSERT_TRUE(tiit);
    // The gateway gets bare digits, without the plus sign and the separators that the list showed.
    EXPECT_EQ(driver.lastBody("POST /api/devices")["identifier"], "37255500177");
    EXPECT_EQ(tiit->rusLan, "moja");
    EXPECT_TRUE(hasCard(tiit->id));
    EXPECT_EQ(driver.whereabouts(), "");
}

TEST_F(Members, TheLineThatThePhoneIsOnBecomesAHomeWithAPictureFromTheGallery) {
    driver.startSignedIn();
    driver.openCard("addnew");
    // One refusal is enough: the first tap reports the error, and the second finds the route
    // working again and goes on to the prompt.
    driver.refuse("GET /api/products/devices", 500, 1);
    tap("Home button");
    EXPECT_TRUE(says(texts().add.wifi_error));

    tap("Home button");
    driver.snapshot("home-prompt");
    tap("No button");
    driver.snapshot("home-editor");
    tap("App gallery button", 100ms);
    driver.snapshot("gallery");
    // The picture takes a while to settle after the fling. At 300 ms it is caught turning, and the
    // choice is read 500 ms later.
    driver.fling({100, 400}, {400, 400});
    driver.pass(300ms);
    driver.snapshot("gallery-turning");
    driver.pass(500ms);
    EXPECT_EQ(driver.the<app::AppGallery>().selecteditem(), app::AppGallery::kPictures);

    driver.tap(*driver.the<app::AppGallery>().ready);
    driver.pass(1200ms);
    driver.snapshot("home-crop");
    tapCrop(texts().ready);
    const auto studio = home("line-studio-0004");
    ASSERT_TRUE(studio);
    EXPECT_TRUE(hasCard(studio->id));
    // The record must name a file that really exists, and choosing a background must not create a
    // face as well.
    EXPECT_TRUE(host::documents(*studio->bg->full->file).exists());
    EXPECT_FALSE(studio->bg->face);
}

TEST_F(Members, TheContractsBringAHomeAndAMember) {
    driver.startSignedIn();
    driver.openCard("addnew");
    tap("Paldrom button");
    driver.snapshot("search");
    driver.pass(3s);
    driver.snapshot("search-found");
    // Ends the test here if either is absent, since the next lines dereference both.
    ASSERT_TRUE(member("Emma") && home("line-cottage-0003"));
    EXPECT_TRUE(hasCard(member("Emma")->id));
    EXPECT_TRUE(hasCard(home("line-cottage-0003")->id));

    // The second search finds the same contracts, whose home and member already exist, so it adds
    // nothing and says so.
    driver.openCard("addnew");
    tap("Paldrom button", 3s);
    EXPECT_TRUE(says(texts().searchFamily.contract_exists));
    driver.snapshot("search-nothing");
    tap("Back button");
    EXPECT_TRUE(says(texts().add.description));
}

TEST_F(Members, AStrongSignOnAddsThePersonalCodeOnlyWhenBothListsOfIdentifiersCame) {
    driver.startSignedIn({.account = "jaan"});
    driver.openCard("addnew");
    tap("Paldrom button");
    driver.snapshot("search-strong");

    // Two refusals deprive the app of the identifiers it needs. It must then drop the spinner and
    // the pending sign-on, and open no sign-on page.
    driver.refuse("GET /api/user/uuids", 500, 2);
    signOnStrongly();
    driver.pass(2s);
    EXPECT_TRUE(driver.all<widgets::Loading>().empty());
    EXPECT_FALSE(data::manager().session.authPending);
    EXPECT_EQ(driver.find("authPage"), nullptr);

    // Two empty lists are replies too, and they agree, so the flow continues to a second sign-on,
    // after which the personal code is sent once.
    driver.answer("GET /api/user/uuids", 200, "[]", 2);
    signOnStrongly();
    driver.signOn("jaan", "jaan");
    EXPECT_TRUE(driver.passUntil([this] { return driver.count("GET /api/products/devices") == 1; }, 10s));
    EXPECT_EQ(driver.count("PUT /api/user/addPersonalCode"), 1);
    EXPECT_TRUE(data::manager().people.getMe()->personalCode);
}

// A list of identifiers past the gateway's largest reply is refused before it is read whole, as a failure of the
// transport: the accounts are not compared, so no sign-on is asked for and no code is added.
TEST_F(Members, AListOfIdentifiersPastTheLargestReplyIsRefusedUnread) {
    driver.startSignedIn({.account = "jaan"});
    driver.openCard("addnew");
    tap("Paldrom button");
    std::string identifiers = "[";
    // A piece adds 40 characters, and the loop stops once the text has reached the limit; the
    // closing entry then takes it past. The body stays valid JSON, so its size is the reason for
    // the refusal.
    while (identifiers.size() < data::Gateway::kLargestReply)
        identifiers += "\"00000000-0000-0000-0000-000000000000\", ";
    driver.answer("GET /api/user/uuids", 200, R"(["another"])", 1); // the session's own, at the start
    driver.answer("GET /api/user/uuids", 200, identifiers + "\"last\"]", 1);
    signOnStrongly();
    driver.pass(2s);
    driver.snapshot("search-strong-refused");
    EXPECT_EQ(driver.find("authPage"), nullptr);
    EXPECT_EQ(driver.count("PUT /api/user/addPersonalCode"), 0);
    EXPECT_TRUE(says(texts().net_error));
}

TEST_F(Members, ReadyKeepsANameAndAColourAndCancelTakesThemBack) {
    editJaan();
    driver.snapshot("person-editor");
    const Color before = *member("Jaan")->color;
    // The first colour that no member has yet, so that it must differ from the one to be restored.
    const Color free = data::manager().people.getAvailableColors().front();
    // Changes the name and the colour together. It runs once before Cancel and once before Ready,
    // so both endings are tested on the same edit.
    const auto edit = [&] {
        rename("Isa");
        const auto swatches = driver.all<widgets::Swatch>();
        driver.tap(**std::ranges::find(swatches, free, &widgets::Swatch::color));
    };

    edit();
    tap("Gallery button", 100ms);
    // The scene is hidden while the photo picker is in front, and cancelling the picker brings it
    // back with the edits still open.
    EXPECT_FALSE(driver.root().visible);
    driver.host.photos.with(&FakePhotos::open).cancel();
    driver.pass(100ms);
    tap("Cancel button", 2500ms);
    // Finding the member under the old name shows that the name was taken back.
    ASSERT_TRUE(member("Jaan"));
    EXPECT_EQ(member("Jaan")->color, before);

    driver.openTab("profile");
    edit();
    tap("Ready button");
    EXPECT_EQ(driver.lastBody("PUT /api/devices/phone-jaan")["name"], "Isa");
    EXPECT_EQ(member("Isa")->color, free);
    EXPECT_EQ(driver.whereabouts(), "user");
}

TEST_F(Members, APhotoIsFramedIntoAFaceThatOutlastsARestart) {
    editJaan("est");
    tap("Gallery button", 100ms);
    pickPhoto();
    driver.snapshot("crop-background");
    driver.drag({20, 400}, {470, 400});
    tapCrop(texts().ready);
    // The photo is prepared at 1138x854 for a screen 480 wide, which leaves 569 - 240 = 329 to
    // either side of the centre. The drag of 450 is therefore stopped at 329.
    EXPECT_EQ(member("Jaan")->bg->full->x, 1138 / 2 - 240);

    // The pinch spreads 3.4 times, but the saved scale is 1.5. The two drags to the left then
    // bring the blue half under the frame.
    driver.pinch({240, 330}, 100, 340);
    driver.drag({440, 330}, {40, 330});
    driver.drag({440, 330}, {40, 330});
    driver.pass(600ms);
    driver.snapshot("crop-face");
    EXPECT_THAT(driver.pixel({240, 327}), isColor(kBlue));
    // Outside the face's frame the photo is dimmed to 35 percent: blue's 40 becomes 14 and its 220
    // becomes 77.
    EXPECT_THAT(driver.pixel({20, 327}), isColor({14, 14, 77}));
    tapCrop(texts().ready);
    EXPECT_EQ(member("Jaan")->bg->face->scale, 1.5);
    driver.pass(2s);
    driver.snapshot("crop-done");

    // After a restart the face has to come from the saved record and file, not from what the
    // editor still held in memory.
    driver.restart();
    driver.passUntil([this] { return !driver.all<app::Magazine>().empty(); });
    driver.pass(4s);
    driver.snapshot("face");
    driver.root().add(app::getUserFace(member("Jaan")));
    driver.frame();
    EXPECT_THAT(driver.pixel({240, 427}), isColor(kBlue, kJpegTolerance));
}

// The map's filter row shows a face at about 20 pixels. Liis's initials are white on her purple, and across the middle
// of the face both the stem of the L and the I keep their ink, with purple between them.
TEST_F(Members, InitialsKeepBothLettersAtTheSizeOfTheMapsRow) {
    driver.startSignedIn();
    constexpr double kPixels = 20;
    // A black backdrop over the whole screen makes everything outside the disc read as a blank.
    driver.root().add<scene::Rectangle>(scene::screenSize(), kBlack);
    const auto face = driver.root().add(app::getUserFace(member("Liis")));
    // One factor scales both axes, so the face becomes 20 pixels wide and keeps its proportions.
    face->setScale(kPixels / face->size.width);
    driver.frame();

    std::string across; // a letter's ink is "#", the disc ".", and the backdrop " "
    // Samples 40 pixels around the centre for a face 20 wide, so about ten on either side show the
    // backdrop. The half in the coordinates aims at the middle of a pixel.
    for (int x = -20; x < 20; ++x) {
        const host::Rgba pixel = driver.pixel({240.5 + x, 427.5});
        // White ink has a high green value, while the purple disc has little green but enough red
        // to stand out from black. Green is tested first because white would pass the red test
        // too.
        across += pixel.green > 40 ? '#' : pixel.red > 60 ? '.' : ' ';
    }
    EXPECT_THAT(across, testing::MatchesRegex(" +\\.+#+\\.+#+\\.+ +")) << across;
}

TEST_F(Members, APictureThatCannotBeWrittenIsNotNamedInTheRecord) {
    editJaan();
    // Writing a file below that name turns phone-jaan.jpg into a folder, so the picture cannot be
    // saved there.
    driver.host.documents.write("phone-jaan.jpg/in the way", "");
    tap("Gallery button", 100ms);
    pickPhoto();
    tapCrop(texts().ready);
    EXPECT_FALSE(member("Jaan")->bg->full);
}

TEST_F(Members, APickThatOutlivesTheProcessResumesAtItsStep) {
    editJaan();
    tap("Gallery button", 100ms);
    pickPhoto();
    // Skips the face for the moment, then asks for a new picture, so that the process ends in the
    // middle of a pick.
    tapCrop(texts().add.avatar_picker.without_pic);
    tapCrop(texts().add.avatar_picker.new_picture);
    driver.stop();

    // Tells the app that the system is restoring it, and has the photo that was picked meanwhile
    // delivered at the launch. Both must be set before it starts.
    driver.host.sys.restored = true;
    driver.host.photoToRestore = photo();
    driver.launch();
    driver.pass(500ms);
    EXPECT_TRUE(driver.sees(texts().add.avatar_picker.face[1]));
    tapCrop(texts().ready);
    EXPECT_TRUE(member("Jaan")->bg->face);
    // The record remembers which step an unfinished pick had reached. Once the face is saved that
    // mark must be gone, and no picker may be left open.
    EXPECT_FALSE(member("Jaan")->pickingScreen);
    EXPECT_TRUE(driver.all<app::AvatarPicker>().empty());
}

TEST_F(Members, TheSceneComesBackIfAScreenGoesWhileItsPickerIsInFront) {
    driver.startSignedIn();
    driver.openCard("addnew");
    tap("People button", 100ms);
    EXPECT_FALSE(driver.root().visible);
    // Rebuilds the cards, and so removes the screen that opened the picker, before the picker has
    // answered. Without a result to wait for, the scene must show itself again.
    driver.the<app::Magazine>().createContent();
    driver.frame();
    EXPECT_TRUE(driver.root().visible);
}

TEST_F(Members, APushEndsAContactPickSoThatWhatItBringsIsSeen) {
    driver.startSignedIn();
    driver.openCard("addnew");
    tap("People button", 100ms);
    ASSERT_FALSE(driver.root().visible);
    // The push brings a permission request while the contact picker still hides the scene, where
    // its message could not be seen.
    driver.host.push.arrive(R"({"alert": "Helmi asks", "push_hash": "7", "details": {"view": {"type": "permission"},
                                "buttons": [{"control": {"token": "t"}}]}})");
    EXPECT_TRUE(driver.passUntil([&] { return driver.root().visible; }, 3s));
    driver.pass(300ms);
    EXPECT_TRUE(driver.all<widgets::Loading>().empty());
    driver.snapshot("add-after-push");

    // A single number needs no choice, so the contact leads straight to the editor.
    driver.host.contacts->pick(host::Contact{"Tiit", {{PhoneType::mobile, "5550 0177"}}});
    driver.pass(1200ms);
    EXPECT_TRUE(driver.find("Edit Person Profile View")) << "a contact that comes after all is still taken";
}

TEST(MembersHeap, EitherEditorLogsItBeforeEachGalleryOpens) {
    for (const char* card : {"Home", "Jaan"}) {
        // A new driver for either card starts with an empty log, so the counts begin at 0 both
        // times. This is also why the test does without the fixture, which has a driver of its
        // own.
        AppDriver driver;
        const auto logged = [&] { return driver.host.log.count("Heap: nativeHeapAllocated 1048576, nativeHeapSize"); };
        driver.startSignedIn();
        driver.openCard(card);
        driver.openTab("profile");
        ASSERT_EQ(logged(), 0) << card;
        driver.tapRound("Gallery button");
        driver.pass(100ms);
        EXPECT_EQ(logged(), 1) << card;
        // The photo picker has to close first, since it hides the scene that holds the next
        // button.
        driver.host.photos.with(&FakePhotos::open).cancel();
        driver.pass(300ms);
        driver.tapRound("App gallery button");
        driver.pass(100ms);
        EXPECT_EQ(logged(), 2) << card;
    }
}

TEST_F(Members, TheOlderPickerSavesAFaceAndKeepsTheBackground) {
    driver.startSignedIn();
    const auto jaan = member("Jaan");
    // Creates the background and its full picture if the record lacks them, so that there is a
    // file name to be kept.
    data::ensure(data::ensure(jaan->bg).full).file = "kept.jpg";
    driver.the<app::Magazine>().deactivate();
    // The picker is put into the scene by hand and works on the record it is given. Its buttons
    // are tapped by their position: the first opens the photos, the second saves.
    driver.root().add<app::FullPicPicker>(std::make_shared<app::PhotoSource>(), jaan);
    driver.tap(Point{180, 780});
    pickPhoto();
    // The fingers spread 90 times, and the scale stops at 2.
    driver.pinch({240, 330}, 10, 900);
    driver.pass(600ms);
    driver.snapshot("older-picker");
    driver.tap(Point{300, 780});

    ASSERT_TRUE(jaan->bg->face);
    EXPECT_EQ(jaan->bg->face->file, "users/phone-jaan.jpg");
    EXPECT_EQ(jaan->bg->face->scale, 2);
    EXPECT_TRUE(host::documents("users/phone-jaan.jpg").exists());
    EXPECT_EQ(jaan->bg->full->file, "kept.jpg");
}

} // namespace

} // namespace vosa::test
