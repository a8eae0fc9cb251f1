/*
 * Plays an intro text and then a stack of cards, which the buttons and swipes page through.
 * forward decides between showing the first card, turning to the next and ending, and turnTo does
 * the turn. moving_ holds off a second turn until the first is done, and leaving_ makes the end
 * happen once. Ending fades the whole node out, removes it and then calls finished.
 */
#include "app/views/tutorial.h"

#include "app/views/common/round_button.h"
#include "scene/scene.h"
#include "widgets/controls/button.h"

namespace vosa::app {
namespace {

constexpr std::string_view kView = "setup.tutorial";
constexpr Duration kTurn = 500ms;
constexpr Duration kIntroLingers = 200ms;
constexpr Duration kClosingFade = 200ms;
constexpr double kLeastSwipe = 0.2;
constexpr double kDimCard = 0.3;
constexpr double kDimMarker = 0.35;
constexpr double kMarkerStep = 30;
constexpr double kButtonAside = 70;
constexpr double kIntroAtRest = 3; // how far the intro may lie from the middle and still count as not yet leaving

// A text with an empty band under it, which the next one reaches into.
std::shared_ptr<scene::Node> makeText(const std::string& text, double width, double size, const host::Font& font) {
    const auto picture =
        createCenterText(text, {.width = width, .fontsize = size, .font = font, .sharpen = Sharpen::always});
    // With a size of 30 the block is 30 higher than the picture on iOS, 15 above and 15 below it.
    // Elsewhere it is 45 higher, all of it below.
    auto block = make<scene::Node>("text", Size{width, picture->height() + (host::isIos() ? 1 : 1.5) * size});
    block->add(picture)->setTop(block->top() + (host::isIos() ? size / 2 : 0));
    return block;
}

} // namespace

// sizeFactor_ follows only half of the screen's deviation from a height of 854: 854 gives 1, 1024
// about 1.1, and 427 gives 0.75.
Tutorial::Tutorial() : Focusable("Tutorial"), sizeFactor_(1 - (1 - screenHeight() / 854) / 2) {
    analytics().sendAppView(kView);
    host::SharedSensor& sensors = host::Runtime::instance().sensors;
    sensors.enableAccelerometer();
    sensors.startAccelerometer(host::SensorType::gyroscope);

    add<scene::Image>("splash.jpg");
    const auto logo = add<scene::Image>("VOSA2x.png");
    logo->setScale(0.5);
    logo->setLeft(screenLeft() + 40);
    logo->setTop(screenTop() + 30);
    addIntro();
    addCards(logo->bottom() + 40 * sizeFactor_);
    addButtons();

    masterSteal = true;
    focus = [this] { scene::stealPointers(*this); };
    backPressed = [this] {
        close();
        return true;
    };
    swipeRight = [this](double speed) {
        if (speed > kLeastSwipe)
            forward();
        return speed > kLeastSwipe;
    };
    // A swipe that is quick enough counts as handled even when no page turns, as on the first
    // card.
    swipeLeft = [this](double speed) {
        if (speed > kLeastSwipe && currentPage_ > 0)
            turnTo(currentPage_ - 1);
        return speed > kLeastSwipe;
    };
}

void Tutorial::addIntro() {
    const auto& texts = translations().tutorial.intro;
    intro_ = add<scene::Node>("intro");
    const auto heading = intro_->add(makeText(utf8::uppercase(texts.heading), 400, 32, fonts().heading));
    heading->position.y = -50;
    // The negative gap lets the body reach into the empty band under the heading.
    intro_->add(makeText(texts.body, 400, 24, fonts().helvetica_regular))->setTop(heading->bottom() - 30);
}

void Tutorial::addCards(double top) {
    const auto& cards = translations().tutorial.cards;
    stack_ = add<scene::Node>("cards");
    // The first card is ready from the start but transparent. forward fades the stack in as the
    // intro leaves.
    stack_->alpha = 0;

    for (std::size_t i = 0; i < cards.size(); ++i) {
        const auto page = stack_->add<scene::Node>("page");
        const auto card = page->add<scene::Image>(fmt::format("tut/card_{}.png", i + 1));
        card->setScale(sizeFactor_);
        card->setTop(top);
        const auto title = page->add(makeText(utf8::uppercase(cards[i].heading), 440, 30, fonts().heading));
        title->setTop(card->bottom() - 15 / sizeFactor_);
        page->add(makeText(cards[i].body, 440, 22, fonts().helvetica_light))
            ->setTop(title->bottom() - 25 / sizeFactor_);
        page->visible = i == 0;

        const auto marker = add<scene::Image>("tut/page_marker_white.png");
        // The markers are centred on the screen: four cards would give -45, -15, 15 and 45. They
        // belong to the tutorial and not to the stack, so they show during the intro too.
        marker->moveTo(kMarkerStep * (static_cast<double>(i) + 0.5 - static_cast<double>(cards.size()) / 2),
                       screenBottom() - 15 - 20 * sizeFactor_);
        marker->alpha = i == 0 ? 1 : kDimMarker;
        pages_.push_back({page, card, marker});
    }
}

void Tutorial::addButtons() {
    const auto closeBtn = add<widgets::Button>("tut/close.png");
    closeBtn->setRight(screenRight() - 15);
    closeBtn->setTop(screenTop() + 25);
    closeBtn->click = guarded([this] { close(); });

    nextBtn_ = add(makeRoundButton(translations().forward));
    nextBtn_->setBottom(screenBottom() - 35 - 20 * sizeFactor_);
    nextBtn_->click = guarded([this] { forward(); });

    // The next button was added last, so this index puts the back button just beneath it.
    backBtn_ = addAt(children().size() - 1, makeRoundButton(translations().back));
    backBtn_->moveTo(-kButtonAside, nextBtn_->y());
    backBtn_->alpha = 0;
    backBtn_->click = guarded([this] {
        // A transparent button can still be clicked, so a tap counts only once the button is at
        // least half faded in.
        if (backBtn_->alpha >= 0.5 && currentPage_ > 0)
            turnTo(currentPage_ - 1);
    });
}

void Tutorial::forward() {
    if (moving_ || leaving_)
        return;
    // The last card is tested for first, and only then whether the intro is still in place.
    // Showing the first card leaves currentPage_ at 0, so it is the intro's position and alpha
    // that tell the two apart.
    if (currentPage_ + 1 == pages_.size()) {
        analytics().sendEvent("Change", kView, "Tutorial finished");
        leave();
    } else if (std::abs(intro_->x()) < kIntroAtRest && intro_->alpha == 1) {
        // A quick second tap may find the intro still within 3 of the middle and opaque, so the
        // running slide is stopped before it is started anew.
        intro_->anim.stop();
        intro_->anim.animate({to(intro_->position.x, -screenWidth())}, {.time = kTurn, .ease = inOutQuad});
        intro_->anim.animate({to(intro_->alpha, 0), to(stack_->alpha, 1)},
                             {.time = kTurn, .ease = inOutQuad, .start = kIntroLingers});
    } else {
        // The event carries the coming slide's number counted from one: leaving page 0 sends 2.
        analytics().sendEvent("Change", kView, "Next slide", static_cast<double>(currentPage_ + 2));
        turnTo(currentPage_ + 1);
    }
}

// The pictures travel further than their pages, which gives the turn some depth.
void Tutorial::turnTo(std::size_t next) {
    if (std::exchange(moving_, true))
        return;
    // Forward brings the new page in from the right, back from the left. This has to be worked out
    // before the exchange below overwrites currentPage_.
    const double side = next > currentPage_ ? 1 : -1;
    const CardPage& out = pages_[std::exchange(currentPage_, next)];
    const CardPage& in = pages_[next];
    // The picture is a child of its page, so the two shifts add up: on a screen 480 wide the page
    // travels 480 and its picture 820.
    const double cardAside = side * (screenWidth() / 2 + 100);

    in.page->visible = true;
    in.page->alpha = 0;
    in.page->position.x = side * screenWidth();
    in.card->alpha = kDimCard;
    in.card->position.x = cardAside;
    in.marker->alpha = 1;
    out.marker->alpha = kDimMarker;

    scene::Animator& turn = stack_->anim;
    // The next button stands in the middle on the first card and moves 70 aside on the others to
    // make room for the back button. moving_ is cleared when this slide is done.
    turn.animate({to(in.page->position.x, 0), to(in.card->position.x, 0),
                  to(out.page->position.x, -side * screenWidth()), to(out.card->position.x, -cardAside),
                  to(nextBtn_->position.x, next > 0 ? kButtonAside : 0)},
                 {.time = kTurn, .ease = inOutQuad, .onComplete = guarded([this] { moving_ = false; })});
    turn.animate({to(in.card->alpha, 1), to(out.card->alpha, kDimCard),
                  to(backBtn_->alpha, next > 0 ? nextBtn_->alpha.get() : 0)},
                 {.time = kTurn});
    // The old page fades out in the first 250 ms and is then hidden, and the new one fades in
    // during the second 250 ms, so the texts don't show through each other.
    turn.animate({to(out.page->alpha, 0)},
                 {.time = kTurn / 2, .onComplete = [page = out.page] { page->visible = false; }});
    turn.animate({to(in.page->alpha, 1)}, {.time = kTurn / 2, .start = kTurn / 2});
}

void Tutorial::close() {
    if (leaving_)
        return;
    // The card's number is counted from one, and closing during the intro sends 1 as well.
    analytics().sendEvent("Clicks", kView, "Close tutorial", static_cast<double>(currentPage_ + 1));
    leave();
}

void Tutorial::leave() {
    // This is not set back, so forward and close do nothing during the fade and finished is called
    // once, after the node has left the tree.
    leaving_ = true;
    anim.stop();
    anim.animate({to(alpha, 0)}, {.time = kClosingFade, .onComplete = [this] {
                                      removeSelf();
                                      finished();
                                  }});
}

} // namespace vosa::app
