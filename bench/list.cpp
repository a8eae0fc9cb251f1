/*
 * Times a long scrolling list built from the app's own scene nodes and widgets, inside the test
 * driver's window. A Row starts empty and makes its children in load_content, so the measured
 * frames also pay for rows being built and dropped. ListScene lays everything out once, and
 * runList then calls move before each measured frame.
 */
#include "bench/list.h"

#include "bench/measures.h"
#include "bench/window.h"
#include "scene/image.h"
#include "scene/label.h"
#include "scene/rectangle.h"
#include "support/driver.h"
#include "widgets/containers/scrollable.h"
#include "widgets/fonts.h"

namespace vosa::bench {
namespace {

using scene::screenTop;
using scene::screenWidth;

constexpr double kHeaderHeight = 120;
constexpr double kFooterHeight = 90;
// With the header and the footer this makes 120 + 644 + 90 = 854, the height of kScreen.
constexpr double kListHeight = 644;
constexpr double kRowHeight = 90;
constexpr double kStep = 12; // of the content in each frame

constexpr double kIconSize = 62;
constexpr double kBadgeSize = 46;
constexpr double kMargin = 20;
constexpr double kTitleSize = 24;
constexpr double kNoteSize = 14;
constexpr double kBandAlpha = 0.35;

constexpr Color kHeaderColor = rgb(0x1F6F8B);
constexpr Color kFooterColor = rgb(0x16425B);
constexpr Color kBandColor = rgb(0xFFFFFF);

constexpr std::array kIcons{"cat_icons/shopping.png", "cat_icons/reminder.png", "cat_icons/messages.png",
                            "cat_icons/tv.png"};

std::shared_ptr<scene::Image> picture(scene::Node& row, const char* asset, double side) {
    const auto made = row.add<scene::Image>(asset);
    // The factor brings the width to the wanted side: a picture 124 wide shown at 62 gets 0.5.
    made->setScale(side / made->size.width);
    return made;
}

// A row of a shopping list or a message board: a band, two pictures and two lines of text.
class Row final : public scene::Node, public widgets::LazyContent {
public:
    explicit Row(int number) : Node("bench row", Size{screenWidth(), kRowHeight}), number_(number) {}

    void load_content() override {
        loaded = true;
        // Two units less than the row's pitch, which leaves a gap of 2 between neighbouring bands.
        const auto band = add<scene::Rectangle>(Size{screenWidth(), kRowHeight - 2}, kBandColor);
        band->alpha = kBandAlpha;
        picture(*this, kIcons[number_ % kIcons.size()], kIconSize)->setLeft(scene::screenLeft() + kMargin);
        picture(*this, "circle.png", kBadgeSize)->setRight(scene::screenRight() - kMargin);

        const auto& fonts = widgets::fonts();
        const double textLeft = scene::screenLeft() + 2 * kMargin + kIconSize;
        const auto title =
            add<scene::Label>(fmt::format("Item number {}", number_ + 1), kTitleSize, fonts.helvetica_medium, kWhite);
        title->setLeft(textLeft);
        title->position.y = -kTitleSize / 2;
        // Only the row's number decides the text, so a row that is built again looks the same:
        // number 75 gives 8 + 3 and 15, "11:15".
        const auto note = add<scene::Label>(fmt::format("Added by Mari at {}:{:02}", 8 + number_ % 12, number_ % 60),
                                            kNoteSize, fonts.helvetica_regular, kWhite);
        note->setLeft(textLeft);
        note->position.y = kNoteSize;
    }

    void unload_content() override {
        loaded = false;
        // Without this the next load would add a second set of children to the first.
        detachChildren();
    }

private:
    int number_;
};

class ListScene {
public:
    ListScene(scene::Node& root, int rows) {
        root.add<scene::Image>("main_bg.jpg");
        list_ = root.add<widgets::Scrollable>("bench list", Size{screenWidth(), kListHeight});
        // Positions are those of centres, hence the half heights. Row 0 lies at -322 + 45 = -277
        // within the list, and each next one 90 lower.
        list_->position.y = screenTop() + kHeaderHeight + kListHeight / 2;
        for (int row = 0; row < rows; ++row)
            list_->add<Row>(row)->position.y = -kListHeight / 2 + kRowHeight / 2 + row * kRowHeight;
        // Never less than the list's own height, so that the end worked out in move is at most 0,
        // as its clamp needs.
        list_->contentsize.height = std::max(kListHeight, rows * kRowHeight);

        root.add<scene::Rectangle>(Size{screenWidth(), kHeaderHeight}, kHeaderColor)->setTop(screenTop());
        root.add<scene::Rectangle>(Size{screenWidth(), kFooterHeight}, kFooterColor)->setBottom(scene::screenBottom());
    }

    void move() {
        // The content's y runs from 0 at the top down to this: for 200 rows, 644 - 18000 = -17356.
        // A step past either end turns the direction, and the clamp stops the content at the end
        // itself. A list too short to scroll has an end of 0 and stays still.
        const double end = kListHeight - list_->contentsize.height;
        const double next = list_->instance->position.y - direction_ * kStep;
        if (next < end || next > 0)
            direction_ = -direction_;
        list_->movetoy(std::clamp(next, end, 0.0), widgets::Arrival::instant);
    }

private:
    std::shared_ptr<widgets::Scrollable> list_;
    double direction_ = 1;
};

} // namespace

int runList(int frames, int rows) {
    test::Driver driver({.display = test::Display::window});
    const widgets::FontLibrary fonts;
    ListScene list(driver.root(), rows);

    for (int frame = 0; frame < kWarmUpFrames; ++frame)
        driver.frame();
    const Stopwatch stopwatch;
    for (int frame = 0; frame < frames; ++frame) {
        // The list moves only here, so it rests at its top through the warm-up. 1000 frames move
        // it by 12000, past some 133 rows.
        list.move();
        driver.frame();
    }
    printPerFrame(fmt::format("list of {} rows", rows), frames, stopwatch.elapsed());
    return EXIT_SUCCESS;
}

} // namespace vosa::bench
