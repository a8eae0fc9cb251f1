#include "content/video/video.h"

#include "base/strings.h"
#include "content/files.h"
#include "content/images/picture_shader.h"
#include "content/video/player.h"

namespace vosa::content {
namespace {

constexpr double kFirstLevelWithVideo = 14;

constinit const scene::ShaderSource kFrame = pictureShader(R"(
    precision mediump float;
    uniform sampler2D u_texture;
    uniform float u_alpha;
    varying vec2 v_tex_coordinate;
    void main() {
        gl_FragColor = texture2D(u_texture, v_tex_coordinate) * u_alpha;
    })");

bool isStream(std::string_view source) {
    return source.starts_with("http://") || source.starts_with("rtsp://") || source.starts_with("rtmp://");
}

} // namespace

std::shared_ptr<Video> Video::create(const std::string& source, Form form) {
    const auto video = scene::make<Video>(source, form);
    if (!video->makePlayer())
        return video;
    if (form == Form::present && isStream(source))
        video->open(source);
    else if (const auto file = unpackVideo(source))
        video->open(file->fullpath());
    else {
        logUnpackFailure(file.error());
        return nullptr;
    }
    return video;
}

bool Video::makePlayer() {
    const std::string& version = host::services().properties.os_version;
    if ((form_ == Form::older || !host::isIos()) &&
        parseNumber(version).value_or(kFirstLevelWithVideo) < kFirstLevelWithVideo) {
        host::log("NOTE: disabled video due to OS version: {}", version);
        return false;
    }
    auto player = newPlayer();
    if (player)
        player_ = std::move(*player);
    else
        host::logError("ERROR: video player returned: {}", player.error());
    return player_ != nullptr;
}

void Video::open(const std::string& location) {
    if (const auto opened = player_->open(location); !opened)
        return host::logError("ERROR: video player open returned: {}", opened.error());
    opened_ = true;
    player_->onBufferingUpdate = [](int percent) { host::log("Buffering update: {:f}", static_cast<double>(percent)); };
    player_->onPrepared = [this] {
        host::log("onPrepared");
        play();
    };
    player_->onCompletion = [] { host::log("onCompletion"); };
    player_->onError = [] { host::log("onError"); };
    player_->setLooping(false);
    player_->prepareAsync();
    scene::checkGlError("video");
    clampFrames(*player_);
    scene::checkGlError("video wraps");
}

void Video::play() {
    if (player_)
        player_->play();
}

void Video::stop() {
    if (player_)
        player_->stop();
}

void Video::unload() {
    if (std::exchange(opened_, false)) {
        if (form_ == Form::present)
            host::log("calling stop for video");
        player_->onPrepared = nullptr;
        stop();
    }
    Quad::unload();
}

void Video::paint() {
    if (!opened_)
        return;
    bindNewestFrame(*player_);
    const scene::Program& program = useProgram(kFrame);
    program.set("u_alpha", absolutealpha());
    if (form_ == Form::older) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    scene::drawQuad(program);
}

} // namespace vosa::content
