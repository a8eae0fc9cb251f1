/*
 * Plays the user, the clock and the window for a program that runs on a test host. Touches and
 * keys are handed to the host and followed by `tick`, which moves the clock, runs the waiting
 * events and draws a frame only if one is owed, requested or continuous. `draw` is the one place
 * that repaints, and it drops the picture read from the frame before. The finders keep no list of
 * their own but walk the scene's tree again at each call, so they see it as it is now.
 */
#include "support/driver.h"

#include "base/utf8.h"
#include "host/file_handle.h"
#include "scene/frame_driver.h"
#include "scene/scene.h"

#include <GLES2/gl2.h>
#include <fmt/ranges.h>

namespace vosa::test {
namespace {

using host::TouchAction;
using scene::Node;

// Longer than the scene remembers a finger's speed.
constexpr Milliseconds kRestTime = 96ms;

// Bounds `finishWork`, whose rounds take no clock time and so could never run into a time limit.
constexpr int kMostRounds = 100;

// The members are made in this order and destroyed in reverse, so the runtime is there before the
// scene and outlives it.
struct BareScene {
    explicit BareScene(const host::HandOver& handOver) : runtime(handOver) {}

    host::Runtime runtime;
    scene::Scene scene;
    scene::FrameDriver frames{[] { return scene::make<Node>("root"); }};
};

// Undoes the layout: with a scale of 0.5 and an offset of 10, an x of 100 becomes 100 / 0.5 + 10 =
// 210.
Point toPixel(Point point) {
    const host::Layout& layout = host::layout();
    return Point{point.x / layout.layoutScale.x, point.y / layout.layoutScale.y} + layout.layoutOffset;
}

// Whole frames only, and at least one, so that callers can divide by the result: 100 ms gives 6,
// and 10 ms gives 1.
int framesIn(Milliseconds time) {
    return std::max<int>(1, time / Driver::kFrame);
}

// The channel that is furthest off decides, alpha included: at a tolerance of 2, a red that
// differs by 3 fails though the others are equal.
MATCHER_P2(IsColor, expected, tolerance, "is about " + testing::PrintToString(expected)) {
    return std::max({std::abs(arg.red - expected.red), std::abs(arg.green - expected.green),
                     std::abs(arg.blue - expected.blue), std::abs(arg.alpha - expected.alpha)}) <= tolerance;
}

} // namespace

Driver::Driver(const HostOptions& options) : Driver(running<BareScene>, options) {}

// The program starts in the body, once the host and the surface are made, because `start` draws a
// frame at once.
Driver::Driver(Program program, const HostOptions& options) : host(options), surface_(options.screen, options.display) {
    if (program)
        start(std::move(program));
}

Driver::~Driver() {
    stop();
}

void Driver::start(Program program) {
    // The old program must go first. The assignment to `running_` alone would destroy it only
    // after the new one is made, with both on the same host.
    stop();
    program_ = std::move(program);
    paused_ = host.sys.exited = false;
    running_ = program_(host.handOver);
    // The program is told the size of the screen before its first frame.
    host.sys.onSizeChanged.fire(host.sys.screen);
    draw(Pixels::discarded);
}

void Driver::stop() {
    running_.reset();
    // Left set, this would have `tick` go on drawing, and `settle` go on waiting, for a program
    // that is gone.
    host.sys.continuous = false;
}

void Driver::restart() {
    // A program that is paused already does not hear of it twice, and one that was stopped not at
    // all.
    if (running_ && !paused_)
        pause();
    start(program_);
}

// From here until `resume`, `tick` and `finishWork` still run events but draw nothing. A frame
// that an event asks for meanwhile stays owed.
void Driver::pause() {
    paused_ = true;
    host.sys.onPause.fire();
}

void Driver::resume() {
    paused_ = false;
    host.sys.onResume.fire();
    draw(Pixels::discarded);
}

// Needs a scene that has a current root. `everyNode` checks for both before it calls this.
Node& Driver::root() const {
    return *scene::Scene::instance().current();
}

// Draws even while paused, and keeps the pixels, so that `picture` right after it reads this frame
// and draws no other.
void Driver::frame() {
    host.advanceClock(kFrame);
    runEvents();
    draw(Pixels::kept);
}

// The last step takes what is left: 40 ms passes as 16, 16 and 8.
void Driver::pass(Milliseconds time) {
    for (; time > 0ms; time -= kFrame)
        tick(std::min(time, kFrame));
}

void Driver::settle(Milliseconds atMost) {
    // One frame passes before the first look, so that what the test has just done can set off an
    // animation.
    tick(kFrame);
    passUntil([this] { return !host.sys.continuous; }, atMost);
}

// Asks before any time passes, so a condition that already holds costs none. The limit is checked
// between whole frames: with 40 ms, three frames pass and it gives up at 48.
bool Driver::passUntil(const std::function<bool()>& done, Milliseconds atMost) {
    for (Milliseconds passed = 0ms; !done(); passed += kFrame) {
        if (passed >= atMost) {
            ADD_FAILURE() << fmt::format("It did not happen in {} ms. On the screen: {}", atMost.count(), seenTexts());
            return false;
        }
        tick(kFrame);
    }
    return true;
}

bool Driver::waitUntil(const std::function<bool()>& done) {
    return host.runEventsUntil([&] {
        if (done())
            return true;
        if (!paused_)
            draw(Pixels::discarded);
        // Asked again because the frame just drawn may have brought the condition about.
        return done();
    });
}

void Driver::tick(Milliseconds time) {
    host.advanceClock(time);
    runEvents();
    // The owed flags are left as they are, for a frame after the pause.
    if (paused_)
        return;
    if (frameOwed_ || stepOwed_ || host.sys.continuous || host.sys.frameRequested)
        draw(Pixels::discarded);
    // Asks whether the callback is set, not what it answers: `runEvents` calls it for that.
    if (workersBusy)
        finishWork();
}

// Runs events and draws in turn, since a frame may start new work whose reply asks for another
// frame. It ends when no event asks for one. `continuous` does not count here, or an animation
// would keep it going while the clock stands still.
void Driver::finishWork() {
    for (int round = 0; round < kMostRounds; ++round) {
        runEvents();
        if (paused_ || !(frameOwed_ || stepOwed_))
            return;
        draw(Pixels::discarded);
    }
    throw std::runtime_error("Each reply leads to another request, without end");
}

// With every worker done first, the next frame takes their results in the order of the tree, not of a race.
void Driver::runEvents() {
    while (workersBusy()) {
        if (!host.awaitEvent())
            throw std::runtime_error("A worker does not finish");
    }
    const host::FrameWanted wanted = host.events.run();
    // Added to the flags, not assigned, since events may run several times before a frame is
    // drawn, as they do while paused.
    frameOwed_ |= wanted == host::FrameWanted::drawn;
    stepOwed_ |= wanted == host::FrameWanted::stepped;
}

void Driver::draw(Pixels pixels) {
    // A frame whose pixels are to be read is drawn whole, as one that the window asks for is.
    host.sys.frameAskedFor = frameOwed_ || host.sys.frameRequested || pixels == Pixels::kept;
    // Cleared before the repaint, so that a request made while this frame is drawn counts for the
    // next one.
    frameOwed_ = stepOwed_ = host.sys.frameRequested = false;
    pixelsKept_ = pixels == Pixels::kept;
    picture_.reset();
    ++frames_;

    surface_.keepPixels(pixelsKept_);
    host.sys.onRepaint.fire();
    if (host.sys.frameDrawn)
        surface_.present();
    surface_.keepPixels(true);
    if (finishesDrawing)
        glFinish();
    if (const GLenum error = glGetError())
        ADD_FAILURE() << fmt::format("GL error {:#x} in frame {}", error, frames_);
    if (presented)
        presented();
}

// A finger's place in the list is its number, so a gesture of several fingers must list them in
// the same order from press to release.
void Driver::sendTouch(std::initializer_list<Point> fingers, TouchAction action) {
    std::vector<host::TouchRecord> records;
    for (const Point finger : fingers)
        records.push_back({toPixel(finger).x, toPixel(finger).y, action, static_cast<int>(records.size())});
    // While the program has not started touch, the records are dropped, but the frame's time still
    // passes.
    if (host.touch.started)
        host.touch.onTouchEvent.deliver(records);
    tick(kFrame);
}

// Remembers the place, because `release` is given none and lifts the finger where it was last.
void Driver::press(Point point) {
    sendTouch({finger_ = point}, TouchAction::press);
}

void Driver::move(Point point) {
    sendTouch({finger_ = point}, TouchAction::move);
}

void Driver::release() {
    sendTouch({finger_}, TouchAction::release);
}

// Leaves out `from`, where the finger already is, and ends exactly on `to`: 80 ms from 0 to 100
// moves to 20, 40, 60, 80 and 100.
void Driver::glide(Point from, Point to, Milliseconds time) {
    const int steps = framesIn(time);
    for (int step = 1; step <= steps; ++step)
        move(from + (to - from) * (double(step) / steps));
}

void Driver::hold(Point point, Milliseconds time) {
    press(point);
    // The press has already taken one frame, so a tap has no moves at all. A hold of 500 ms makes
    // 30 moves for the remaining 484 and lifts after 496.
    if (time > kFrame)
        glide(point, point, time - kFrame);
    release();
}

void Driver::drag(Point from, Point to, Milliseconds time) {
    press(from);
    glide(from, to, time);
    // A second record at the same place, then six frames without any, so that no speed is left
    // when the finger lifts.
    move(to);
    pass(kRestTime);
    release();
}

void Driver::fling(Point from, Point to, Milliseconds time) {
    press(from);
    glide(from, to, time);
    release();
}

// The fingers lie level, half the distance to each side: around an x of 100, a distance of 60 puts
// them at 70 and 130. `finger_` is not touched.
void Driver::pinch(Point centre, double fromDistance, double toDistance, Milliseconds time) {
    const auto send = [&](double distance, TouchAction action) {
        sendTouch({centre - Point{distance / 2, 0}, centre + Point{distance / 2, 0}}, action);
    };
    send(fromDistance, TouchAction::press);
    const int steps = framesIn(time);
    for (int step = 1; step <= steps; ++step)
        send(std::lerp(fromDistance, toDistance, double(step) / steps), TouchAction::move);
    send(toDistance, TouchAction::release);
}

void Driver::type(std::string_view text) {
    // Steps by character, not by byte, as one character may take several bytes in UTF-8.
    for (std::size_t i = 0; i < utf8::length(text); ++i) {
        const std::string character(utf8::substr(text, i, 1));
        if (character == "\b")
            key({.code = host::KeyEvent::kBackspace});
        else
            key({.code = character == "\n" ? host::KeyEvent::kEnter : 0, .text = character});
    }
}

void Driver::key(const host::KeyEvent& event) {
    host.sys.onKeyDown.fire(event);
    tick(kFrame);
}

void Driver::back() {
    host.sys.onBackEvent.fire();
    tick(kFrame);
}

std::vector<Driver::Placed> Driver::everyNode() const {
    std::vector<Placed> nodes;
    // A node's position counts from its parent's centre and the root's from the middle of the
    // screen. On a screen of 480 by 854, a child at (0, -100) of a root at (0, 0) has its centre
    // at (240, 327).
    if (scene::Scene::hasInstance() && scene::Scene::instance().current())
        collect(root(), {host::screenWidth() / 2, host::screenHeight() / 2}, true, nodes);
    return nodes;
}

// From the top down, since the content of a layer has no link up to it.
void Driver::collect(Node& node, Point origin, bool shown, std::vector<Placed>& nodes) {
    const Point centre = origin + Point{node.x(), node.y()};
    shown = shown && node.visible && node.alpha > 0;
    // Being off the screen is noted for this node alone and not passed down, since a child may
    // still lie on it. Being hidden or faded out is passed down.
    nodes.push_back({&node, centre, shown && Rect{0, 0, host::screenWidth(), host::screenHeight()}.contains(centre)});
    for (const auto& child : node.children())
        collect(*child, centre, shown, nodes);
}

Node* Driver::findIf(const std::function<bool(const Node&)>& matches) const {
    Placed best{};
    for (const Placed& placed : everyNode()) {
        // A later match replaces an earlier one, unless that would give up a seen node for an
        // unseen one: of seen A, unseen B and seen C it takes C, and of A and B it takes A.
        if ((placed.seen || !best.seen) && matches(*placed.node))
            best = placed;
    }
    return best.node;
}

Node* Driver::find(std::string_view identifier) const {
    return findIf([&](const Node& node) { return node.identifier == identifier; });
}

Node* Driver::findText(std::string_view text) const {
    Node* node = findIf([&](const Node& candidate) { return candidate.shownText() == text; });
    // `findIf` falls back on an unseen node when no seen one matches, which must not count as text
    // on the screen.
    return node && sees(*node) ? node : nullptr;
}

// Gives a hidden node too, unlike `withText`.
Node& Driver::get(std::string_view identifier) const {
    if (Node* node = find(identifier))
        return *node;
    throw std::runtime_error(fmt::format("No node is called '{}'. On the screen: {}", identifier, seenTexts()));
}

Node& Driver::withText(std::string_view text) const {
    if (Node* node = findText(text))
        return *node;
    throw std::runtime_error(fmt::format("Nothing shows '{}'. On the screen: {}", text, seenTexts()));
}

bool Driver::sees(const Node& node) const {
    return std::ranges::any_of(everyNode(), [&](const Placed& placed) { return placed.node == &node && placed.seen; });
}

std::vector<std::string> Driver::seenTexts() const {
    std::vector<std::string> texts;
    for (const Placed& placed : everyNode()) {
        if (std::string text = placed.node->shownText(); placed.seen && !text.empty())
            texts.push_back(std::move(text));
    }
    return texts;
}

// A node that is hidden or off the screen has a centre here as well.
Point Driver::centreOf(const Node& node) const {
    for (const Placed& placed : everyNode()) {
        if (placed.node == &node)
            return placed.centre;
    }
    throw std::runtime_error(fmt::format("The node '{}' is not in the scene", node.identifier));
}

host::Rgba Driver::pixel(Point point) {
    return picture().pixel(host::wholePixels(toPixel(point).x), host::wholePixels(toPixel(point).y));
}

// The pixels are read once for each frame. The reference holds only until the next `draw`, which
// resets the picture.
const host::Bitmap& Driver::picture() {
    if (!pixelsKept_)
        draw(Pixels::kept);
    if (!picture_)
        picture_ = surface_.readPixels();
    return *picture_;
}

std::pair<host::Bitmap, host::Bitmap> Driver::framesWithoutAndWithShortcuts() {
    scene::Scene& scene = scene::Scene::instance();
    const auto shortcuts = [&scene](bool on) {
        scene.occlusion().enabled = on;
        scene.nearestTexels = on;
    };
    shortcuts(false);
    frame();
    // A copy, since the next `frame` discards the picture. The shortcuts are left on at the end.
    host::Bitmap whole = picture();
    shortcuts(true);
    frame();
    return {std::move(whole), picture()};
}

void Driver::savePng(const std::filesystem::path& file) {
    const auto saved = host::replaceFile(file, host.handOver.bitmaps.encode(picture(), host::ImageFormat::png).value());
    EXPECT_TRUE(saved) << saved.error();
}

testing::Matcher<host::Rgba> isColor(host::Rgba expected, int tolerance) {
    return IsColor(expected, tolerance);
}

} // namespace vosa::test
