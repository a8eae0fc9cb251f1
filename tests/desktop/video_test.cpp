/*
 * Plays a three-second clip and checks the player's pictures, position and events. The callbacks
 * add names to a list that nextEvent() empties. Playback follows the host's clock, which the tests
 * move by hand, but frames are decoded on a worker in real time, so comesToShow() polls the
 * texture until the expected color is there.
 */
#include "desktop/platform.h"
#include "desktop/video/ffmpeg_video_player.h"
#include "scene/gl/glib.h"
#include "support/driver.h"
#include "support/sample_files.h"

#include <fstream>

namespace vosa::desktop {
namespace {

using test::isColor;

// The tests expect color 0 at the start, 1 at 1.5 s, and 2 at 2.5 s and after the end.
constexpr const auto& kColors = test::kClipColors;

struct Video : testing::Test {
    Video() {
        driver.host.documents.write("clip.mov", test::videoClip());
        player.onPrepared = [this] { events.emplace_back("prepared"); };
        player.onCompletion = [this] { events.emplace_back("completed"); };
        player.onError = [this] { events.emplace_back("error"); };
    }

    // Gives the first event and drops any that came with it, or gives an empty string if none
    // came.
    std::string nextEvent() {
        driver.host.runEventsUntil([this] { return !events.empty(); });
        return events.empty() ? "" : std::exchange(events, {}).front();
    }

    // Reads one pixel of the player's texture by attaching it to a temporary framebuffer. While
    // the framebuffer is incomplete nothing is read, and the color stays as it was constructed.
    host::Rgba shownColor() {
        player.updateTexture();
        GLuint name = 0;
        glGenFramebuffers(1, &name);
        const scene::FramebufferHandle framebuffer(name);
        const scene::ScopedFramebuffer bound(name);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, player.textureTarget(), player.getTextureId(), 0);
        host::Rgba color;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
            glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &color);
        return color;
    }

    // A frame comes from the worker with no event.
    bool comesToShow(host::Rgba color) {
        // The deadline is in real time, since the host's clock moves only when a test advances it.
        const auto deadline = std::chrono::steady_clock::now() + test::TestHost::kPatience;
        while (shownColor() != color && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        return shownColor() == color;
    }

    test::Driver driver;
    std::vector<std::string> events;
    // Declared last, so it is destroyed before the driver it uses and the list its callbacks fill.
    FfmpegVideoPlayer player{driver.host.platform().assets, driver.host.sys, driver.host.events};
};

// Callers pass a leading slash, so that a library whose name merely ends the same does not match.
bool mapped(std::string_view library) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.ends_with(library))
            return true;
    }
    return false;
}

// FFmpeg's libraries stay out of the app's start: its module is loaded once the first video is opened.
TEST_F(Video, LoadsTheModuleOfTheVideoLibrariesWithTheFirstVideo) {
    if (mapped("/libvosa-video.so"))
        GTEST_SKIP() << "An earlier test in this process has played a video";
    ASSERT_TRUE(player.open(host::documents("clip.mov")));
    // open() alone must not load the module; it is there by the time the video is prepared.
    EXPECT_FALSE(mapped("/libvosa-video.so"));
    ASSERT_TRUE(player.prepareAsync());
    EXPECT_EQ(nextEvent(), "prepared");
    EXPECT_TRUE(mapped("/libvosa-video.so"));
}

TEST_F(Video, PlaysByTheClockPausesAndCompletes) {
    ASSERT_TRUE(player.open(host::documents("clip.mov")));
    ASSERT_TRUE(player.prepareAsync());
    EXPECT_EQ(nextEvent(), "prepared");
    EXPECT_EQ(player.getLength(), 3s);

    ASSERT_TRUE(player.play());
    EXPECT_TRUE(comesToShow(kColors[0]));
    driver.host.advanceClock(1500ms);
    EXPECT_TRUE(comesToShow(kColors[1]));

    ASSERT_TRUE(player.pause());
    driver.host.advanceClock(1min);
    EXPECT_EQ(player.getPosition(), 1500ms);
    ASSERT_TRUE(player.play());
    // The paused minute does not count: 1.5 s + 2 s = 3.5 s, past the end at 3 s. The last picture
    // stays, and the next play() starts over.
    driver.host.advanceClock(2s);
    EXPECT_EQ(nextEvent(), "completed");
    EXPECT_THAT(shownColor(), isColor(kColors[2]));
    EXPECT_FALSE(player.isPlaying());

    ASSERT_TRUE(player.play());
    EXPECT_TRUE(comesToShow(kColors[0]));
}

TEST_F(Video, LoopsAndSeeksWithoutBeingPrepared) {
    ASSERT_TRUE(player.open(host::documents("clip.mov")));
    player.setLooping(true);
    player.setPosition(2500ms);
    ASSERT_TRUE(player.play());
    EXPECT_TRUE(comesToShow(kColors[2]));
    // 2.5 s + 0.6 s = 3.1 s, which wraps to 0.1 s and the first color, with no completion
    // reported.
    driver.host.advanceClock(600ms);
    EXPECT_TRUE(comesToShow(kColors[0]));
    EXPECT_TRUE(player.isPlaying());

    player.stop();
    driver.host.events.run();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(events.empty());
}

TEST_F(Video, WhatIsNoPlainVideoFails) {
    EXPECT_EQ(player.open(host::resources("missing.mp4")).error(), "Could not open video.");
    EXPECT_EQ(player.play().error(), "Error while starting playback");

    const std::string clip = *host::documents("clip.mov").readAll();
    // A truncated clip, and two kinds of list that name clip.mov. That clip exists and plays, so
    // an error shows that the list was not followed. open() still succeeds; the failure comes with
    // preparing.
    for (const std::string& content :
         {clip.substr(0, clip.size() / 3), std::string("ffconcat version 1.0\nfile clip.mov\n"),
          std::string("#EXTM3U\n#EXT-X-TARGETDURATION:3\n#EXTINF:3,\nclip.mov\n#EXT-X-ENDLIST\n")}) {
        ASSERT_TRUE(player.open(driver.host.documents.write("bad.mp4", content).string()));
        ASSERT_TRUE(player.prepareAsync());
        EXPECT_EQ(nextEvent(), "error");
        EXPECT_FALSE(player.prepare());
    }
}

} // namespace

} // namespace vosa::desktop
