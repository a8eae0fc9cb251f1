/*
 * Slides a banner and its text in from above the top edge, bounces them, and sends them back on a
 * tap. The nodes exist only while hints are on: createContent drops the old ones and builds new
 * ones, so the handlers test the pointers first. The banner's place is judged by comparing its y
 * exactly with hiddenY() or shownY(), so the slides must end on those very values. Switching hints
 * off goes through the shared state, whose signal comes back to hintsSwitched and causes the
 * rebuild there.
 */
#include "widgets/dialogs/hint.h"

#include "host/analytics.h"
#include "scene/label.h"
#include "scene/scene.h"
#include "widgets/dialogs/comets.h"
#include "widgets/dialogs/hint_text.h"
#include "widgets/fonts.h"

namespace vosa::widgets {
namespace {

using scene::inOutQuad;
using scene::outQuad;
using scene::screenHeight;
using scene::screenWidth;

constexpr Duration kBannerDropTime = 800ms;
constexpr Duration kTextDropTime = 900ms;
constexpr Duration kBounceUpTime = 600ms;
constexpr Duration kBounceDownTime = 800ms;
constexpr Duration kLeaveTime = 600ms;
constexpr double kBounce = 20;
constexpr double kTextOvershoot = 100;

constexpr double kMarkScale = 0.25;
constexpr double kMarkAlpha = 0.3;
constexpr double kLeastTappableAlpha = 0.2;
constexpr Point kMarkInset{20, 7};
constexpr Duration kMarkFadeTime = 400ms;

constexpr double kNomoreFontSize = 16;
constexpr double kNomoreLabelY = 2;
constexpr double kNomoreIconScale = 0.5;
constexpr double kNomoreIconGap = 5;
constexpr double kNomorePadding = 60;
constexpr Size kNomoreArea{480, 300};
constexpr Point kNomoreInset{40, 25};
constexpr double kCornerLeft = 100;

host::Font hintFont(host::Font Fonts::*font) {
    return fontOr(font, "Roboto-Thin.ttf");
}

void glide(scene::Node& node, double y, Duration time, scene::Easing ease, Callback<void()> completed) {
    node.anim.animate({to(node.position.y, y)}, {.time = time, .ease = ease, .onComplete = std::move(completed)});
}

// The resting place is read once, before anything moves, and the second glide returns to that same
// value, so that isDown() holds again: from -90 the node rises to -110 and comes back to -90.
void bounce(scene::Node& node, Callback<void()> completed = {}) {
    const double rest = node.y();
    glide(node, rest - kBounce, kBounceUpTime, inOutQuad,
          [&node, rest, completed] { glide(node, rest, kBounceDownTime, inOutQuad, completed); });
}

} // namespace

Hint::Hint(HintState& state, Options options) : Node("Hint"), state_(state), options_(std::move(options)) {
    relativePress = [this](Point point) { pressed(point); };
    swipeDown = [this] { // which a plain tap is too
        slideAway();
        return false;
    };

    createContent();
    if (banner_ && !state_.isHintSeen(options_.text))
        slideDown(Cause::unseen);
    else
        options_.initialize();
    hintRemoved_ = state_.hintRemoved().connect(guarded([this] { hintsSwitched(); }));
}

void Hint::unload() {
    // The state outlives the hint, so the connection must be cut here.
    hintRemoved_.disconnect();
    Node::unload();
}

// The centre of a banner that lies just above the top edge, as y grows downwards from the middle:
// a height of 480 and a banner of 300 give -240 - 150 = -390.
double Hint::hiddenY() const {
    return -size.height / 2 - banner_->height() / 2;
}

// Lays the banner's top on the top edge, at 150 - 240 = -90 for the same sizes. A banner of 600
// would give 60, so the minimum centres it at 0 instead.
double Hint::shownY() const {
    return std::min(0.0, banner_->height() / 2 - size.height / 2);
}

// With hints off it stops after the clearing, which leaves every pointer null. The flags are reset
// too, because they describe a slide of the old banner.
void Hint::createContent() {
    isShown_ = goingAway_ = rebuildDue_ = false;
    for (const auto& child : children())
        child->removeSelf();
    detachChildren();
    banner_ = hint_i = nullptr;
    nomore_ = nullptr;
    comets_ = nullptr;
    textBlock_ = nullptr;

    visible = state_.showHints();
    if (!visible)
        return;

    banner_ = add<Button>("hint/layer.png");
    addHintsOffControl();
    // The pointer is tested first because isAway() reads the banner's position.
    comets_ = banner_->add<Comets>(guarded([this] { return banner_ && !isAway(); }));
    const auto font = hintFont(isDenseScreen() ? &Fonts::helvetica_thin : &Fonts::helvetica_light);
    textBlock_ = add(createHintText(options_.text, options_.fontsize, font));
    banner_->position.y = textBlock_->position.y = hiddenY();
    banner_->visible = textBlock_->visible = false;
    addQuestionMark();
}

void Hint::addHintsOffControl() {
    nomore_ = banner_->add<scene::Focusable>("No more hints");
    const auto label =
        nomore_->add<scene::Label>(options_.nomore, kNomoreFontSize, hintFont(&Fonts::helvetica_light), kWhite);
    label->position.y = kNomoreLabelY;
    const auto icon = nomore_->add<scene::Image>("content/close_x.png");
    icon->setScale(kNomoreIconScale);
    icon->position.x = label->right() + kNomoreIconGap + icon->width() / 2;

    // The area is centred on the label and reaches well beyond it: a label 100 wide gets 480, one
    // of 240 gets 540.
    nomore_->resize(std::max(kNomoreArea.width, 2 * label->width() + kNomorePadding), kNomoreArea.height);
    nomore_->moveTo(screenWidth() / 2 - kNomoreInset.x - label->width() / 2,
                    -screenHeight() / 2 + kNomoreInset.y + icon->height() / 2);
    nomore_->click = guarded([this] { switchHintsOff(); });
}

void Hint::addQuestionMark() {
    hint_i = add<Button>("content/hint_ques.png");
    hint_i->setScale(kMarkScale);
    hint_i->alpha = kMarkAlpha;
    hint_i->moveTo(screenWidth() / 2 - kMarkInset.x - hint_i->width() / 2,
                   -screenHeight() / 2 + kMarkInset.y + hint_i->height() / 2);
    hint_i->visible = !cardIsOpen();
    hint_i->click = guarded([this] { questionMarkClicked(); });
}

void Hint::slideDown(Cause cause) {
    if (!banner_ || !banner_->anim.isIdle() || isDown())
        return;
    isShown_ = banner_->visible = textBlock_->visible = true;
    // Only the banner was tested for being idle, and the text has an animation of its own.
    textBlock_->anim.stop();

    Button& mark = *hint_i;
    mark.anim.stop();
    mark.anim.animate({to(mark.alpha, 0)},
                      {.time = kMarkFadeTime, .ease = inOutQuad, .onComplete = [&mark] { mark.visible = false; }});

    // The comets wait for the drop and the whole bounce, 800 + 600 + 800 = 2200 ms.
    const auto startComets = guarded([this] { comets_->start(); });
    const auto textArrived = guarded([this] {
        // The hint counts as seen when its text lands, not when it starts to drop.
        state_.setHintSeen(options_.text);
        bounce(*textBlock_);
    });
    glide(*banner_, shownY(), kBannerDropTime, outQuad,
          [&banner = *banner_, startComets] { bounce(banner, startComets); });
    glide(*textBlock_, shownY(), kTextDropTime, outQuad, textArrived);
    slidingDown(cause);
}

// isShown_ is cleared even if the rest is skipped. Force::yes starts the leave again when one is
// already under way.
void Hint::slideAway(Force force) {
    isShown_ = false;
    if (!banner_ || (force == Force::no && (goingAway_ || isAway())))
        return;
    if (force == Force::no && isDown())
        scene::stealPointers(*this);

    goingAway_ = true;
    banner_->anim.stop();
    textBlock_->anim.stop();
    hint_i->anim.stop();
    hint_i->visible = true;
    hint_i->anim.animate({to(hint_i->alpha, kMarkAlpha)},
                         {.time = kMarkFadeTime, .ease = inOutQuad, .start = kMarkFadeTime});
    glide(*banner_, hiddenY(), kLeaveTime, inOutQuad, {});
    // The text goes 100 further up than the banner, to -490 where the banner stops at -390. Its
    // completion serves for both, since the two glides take the same time.
    glide(*textBlock_, hiddenY() - kTextOvershoot, kLeaveTime, inOutQuad, guarded([this] { hasLeft(); }));
    slidingAway();
}

void Hint::hasLeft() {
    goingAway_ = banner_->visible = textBlock_->visible = false;
    // When a rebuild is due, the delayed step in hintsSwitched runs initialize, which must not run
    // twice.
    if (!rebuildDue_)
        options_.initialize();
}

void Hint::pressed(Point point) {
    const Node* holder = scene::pointerStealer();
    if (!banner_ || (holder && holder->masterSteal) || isAway() || goingAway_)
        return;
    scene::stealPointers(*this);
    // The upper right of the screen: with a height of 480, right of 100 and above -120. The press
    // alone is enough there.
    if (point.x > kCornerLeft && point.y < -screenHeight() / 4)
        switchHintsOff();
}

void Hint::switchHintsOff() {
    // A press in the corner has done it, and its release comes here again.
    if (!nomore_ || !state_.showHints())
        return;
    scene::stealPointers(*nomore_);
    // The leave starts before the state is told, because the state's signal makes hintsSwitched
    // rebuild at once or wait kLeaveTime for this very slide.
    slideAway(Force::yes);
    state_.switchHintsOff();
    host::analytics().sendEvent("Clicks", "main.hint", "Hints toggle");
}

void Hint::questionMarkClicked() {
    if (!hint_i || hint_i->alpha < kLeastTappableAlpha || isDown())
        return;
    savethis_ = true;
    scene::stealPointers(*hint_i);
    slideDown(Cause::questionMark);
}

// Runs when hints go on as well as off. If the user had called the hint up, the rebuild waits 600
// ms for the banner to slide out; otherwise the content changes at once.
void Hint::hintsSwitched() {
    if (savethis_) {
        rebuildDue_ = true;
        anim.after(kLeaveTime, [this] {
            options_.initialize();
            createContent();
        });
        return;
    }
    createContent();
    if (!banner_)
        options_.initialize();
}

} // namespace vosa::widgets
