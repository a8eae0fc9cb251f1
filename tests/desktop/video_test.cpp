#include "base/c_ptr.h"
#include "desktop/platform.h"
#include "desktop/video/ffmpeg_video_player.h"
#include "scene/gl/glib.h"
#include "support/driver.h"

extern "C" {
#include <libavcodec/packet.h>
#include <libavformat/avformat.h>
}

namespace vosa::desktop {
namespace {

using test::isColor;

constexpr int kSide = 16;
constexpr std::array<host::Rgba, 3> kColors{{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}};

// A clip of three seconds, each a PNG of one colour.
void writeClip(const std::filesystem::path& file, const host::BitmapFunctions& bitmaps) {
    AVFormatContext* output = nullptr;
    avformat_alloc_output_context2(&output, nullptr, "mov", nullptr);
    const CPtr<AVFormatContext, avformat_free_context> owner(output);
    AVStream* stream = avformat_new_stream(output, nullptr);
    stream->time_base = {1, 1};
    stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    stream->codecpar->codec_id = AV_CODEC_ID_PNG;
    stream->codecpar->width = stream->codecpar->height = kSide;
    ASSERT_GE(avio_open(&output->pb, file.c_str(), AVIO_FLAG_WRITE), 0);
    ASSERT_GE(avformat_write_header(output, nullptr), 0);

    for (std::int64_t second = 0; const host::Rgba color : kColors) {
        auto picture = *host::Bitmap::newWithSize(kSide, kSide);
        picture.clear(color);
        std::string png = *bitmaps.encode(picture, host::ImageFormat::png);
        AVPacket packet{.pts = second,
                        .dts = second,
                        .data = reinterpret_cast<std::uint8_t*>(png.data()),
                        .size = static_cast<int>(png.size()),
                        .flags = AV_PKT_FLAG_KEY,
                        .duration = 1};
        av_packet_rescale_ts(&packet, {1, 1}, stream->time_base);
        EXPECT_GE(av_write_frame(output, &packet), 0);
        ++second;
    }
    av_write_trailer(output);
    avio_closep(&output->pb);
}

struct Video : testing::Test {
    Video() {
        writeClip(driver.host.documents / "clip.mov", driver.host.handOver.bitmaps);
        player.onPrepared = [this] { events.emplace_back("prepared"); };
        player.onCompletion = [this] { events.emplace_back("completed"); };
        player.onError = [this] { events.emplace_back("error"); };
    }

    std::string nextEvent() {
        driver.host.runEventsUntil([this] { return !events.empty(); });
        return events.empty() ? "" : std::exchange(events, {}).front();
    }

    host::Rgba shownColor() {
        player.updateTexture();
        GLuint name = 0;
        glGenFramebuffers(1, &name);
        const scene::FramebufferHandle framebuffer(name);
        const scene::ScopedFramebuffer bound(name);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, player.textureTarget(), player.getTextureId(), 0);
        host::Rgba color;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
            glReadPixels(kSide / 2, kSide / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &color);
        return color;
    }

    // A frame comes from the worker with no event.
    bool comesToShow(host::Rgba color) {
        const auto deadline = std::chrono::steady_clock::now() + test::TestHost::kPatience;
        while (shownColor() != color && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        return shownColor() == color;
    }

    test::Driver driver;
    std::vector<std::string> events;
    FfmpegVideoPlayer player{driver.host.platform().assets, driver.host.sys, driver.host.events};
};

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
