#pragma once

#include "scene/node.h"
#include "support/test_host.h"
#include "support/test_surface.h"

#include <gmock/gmock.h>

namespace vosa::test {

// Runs a scene, or the whole app, on a TestHost with real GL, and acts as its user. Time passes only when it is told
// to, and frames are drawn only when a host would draw them. A GL error or an error in the log fails the test.
//
//     Driver driver;                                          // a bare scene with an empty root
//     auto button = driver.root().add<Button>(...);           // declared after the driver, so that it goes first
//     driver.tap(*button);
//     driver.pass(500ms);
//     EXPECT_THAT(driver.pixel({240, 427}), isColor(kWhite));
//
//     Driver driver(running<app::Application>);               // the app
//
// Points are in layout units from the top-left corner.
class Driver {
public:
    static constexpr Milliseconds kFrame = 16ms;

    // Makes what runs on the host, which is then destroyed in place of the end of a process.
    using Program = std::function<std::shared_ptr<void>(const host::HandOver&)>;

    explicit Driver(const HostOptions& options = {});

    // With no program nothing runs until `start`, so that a test can prepare the host and its documents.
    explicit Driver(Program program, const HostOptions& options = {});
    ~Driver();

    // The process

    void start(Program program);
    void stop();    // with no warning, as when the process is killed
    void restart(); // pauses, stops and starts again, on the same host and documents
    void pause();
    void resume();
    scene::Node& root() const;

    // Time

    // Moves the clock by one frame's time and draws that frame, whether it is wanted or not.
    void frame();
    void pass(Milliseconds time);
    // Whether a frame waits for the GL driver to finish its drawing, which the driver may otherwise put off until a
    // later frame reads it: so that each frame's processor time is its own. A benchmark compared with builds whose
    // frames did not wait turns it off.
    bool finishesDrawing = true;

    // Lets time pass until no more frames are wanted.
    void settle(Milliseconds atMost = 60s);

    // Lets time pass until the condition holds, and fails the test if it does not within that much of it.
    bool passUntil(const std::function<bool()>& done, Milliseconds atMost = 60s);

    // The same while the clock stands still, for the work of other threads: each of their events draws a frame.
    bool waitUntil(const std::function<bool()>& done);

    // If it is set, the clock stands still whenever it gives true, so that replies take no time on any machine.
    Callback<bool()> workersBusy;

    // Takes in what those workers bring, and all that follows from it, in no time. Every verb ends with this.
    void finishWork();

    int frameCount() const { return frames_; }

    // After each frame, once it is on the display.
    Callback<void()> presented; // `host.sys.frameDrawn` tells whether the app drew it

    // Fingers and keys. Each verb ends with one frame's time.

    void press(Point point);
    void move(Point point);
    void release();

    void tap(Point point) { hold(point, kFrame); }
    void tap(const scene::Node& node) { tap(centreOf(node)); }
    void tapText(std::string_view text) { tap(withText(text)); }
    void hold(Point point, Milliseconds time);
    void hold(const scene::Node& node, Milliseconds time) { hold(centreOf(node), time); }

    // A drag comes to rest before it lets go, and a fling lets go at full speed.
    void drag(Point from, Point to, Milliseconds time = 320ms);
    void fling(Point from, Point to, Milliseconds time = 80ms);
    void pinch(Point centre, double fromDistance, double toDistance, Milliseconds time = 160ms);

    // A key event for each character. "\n" is enter and "\b" is backspace.
    void type(std::string_view text);
    void key(const host::KeyEvent& event);
    void back();

    // Finding. Of several nodes the one that is drawn last is taken, and one that the user can see before any other.

    scene::Node* find(std::string_view identifier) const;
    scene::Node* findIf(const std::function<bool(const scene::Node&)>& matches) const;

    // Every node of a type, seen or not, in drawing order.
    template <class T>
    std::vector<T*> all() const {
        std::vector<T*> found;
        for (const Placed& placed : everyNode()) {
            if (auto* node = dynamic_cast<T*>(placed.node))
                found.push_back(node);
        }
        return found;
    }

    // These two throw, with what there is to see, when there is no such node.
    scene::Node& get(std::string_view identifier) const;
    scene::Node& withText(std::string_view text) const;

    // Seen: visible with all its ancestors, not faded out, and with its centre on the screen.
    bool sees(const scene::Node& node) const;
    bool sees(std::string_view text) const { return findText(text) != nullptr; }
    scene::Node* findText(std::string_view text) const;
    std::vector<std::string> seenTexts() const;

    // Where a finger must go to touch the node, inside layers too.
    Point centreOf(const scene::Node& node) const;

    // Looking. These show the last frame if `frame` or one of them drew it, and else draw one more, as a window does
    // that is uncovered. So to see a change that the test itself has made since, call `frame`.

    host::Rgba pixel(Point point);
    const host::Bitmap& picture();
    void savePng(const std::filesystem::path& file);

    // Two frames of the same scene: the first drawn without the draw pass's shortcuts (leaving out what opaque nodes
    // paint over, and reading pictures drawn texel for pixel at their nearest texels), the second with them. A scene
    // whose state changes from frame to frame must come back to the same state at each.
    std::pair<host::Bitmap, host::Bitmap> framesWithoutAndWithShortcuts();

    TestHost host;

private:
    struct Placed {
        scene::Node* node;
        Point centre;
        bool seen;
    };

    enum class Pixels { kept, discarded };

    std::vector<Placed> everyNode() const;
    static void collect(scene::Node& node, Point origin, bool shown, std::vector<Placed>& nodes);
    void tick(Milliseconds time);
    void runEvents();
    void draw(Pixels pixels);
    void sendTouch(std::initializer_list<Point> fingers, host::TouchAction action);
    void glide(Point from, Point to, Milliseconds time);

    TestSurface surface_;
    Program program_;
    std::shared_ptr<void> running_;
    bool paused_ = false;
    bool frameOwed_ = false; // an event asks for a frame drawn
    bool stepOwed_ = false;  // a wake asks for a frame, drawn only if the app asks
    bool pixelsKept_ = false;
    int frames_ = 0;
    Point finger_;
    std::optional<host::Bitmap> picture_;
};

// The Program of a type that is made from a hand-over.
template <class Application>
std::shared_ptr<void> running(const host::HandOver& handOver) {
    return std::make_shared<Application>(handOver);
}

// Matches a pixel to within a few levels in each channel.
testing::Matcher<host::Rgba> isColor(host::Rgba expected, int tolerance = 2);

} // namespace vosa::test
