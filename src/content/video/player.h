#pragma once

#include "host/runtime.h"
#include "host/video_player.h"
#include "scene/gl/glib.h"

namespace vosa::content {

// A new player of the host's, if it has one whose pictures the nodes here can draw.
inline Result<std::unique_ptr<host::VideoPlayer>> newPlayer() {
    const auto& factory = host::services().newVideoPlayer;
    auto player = factory ? factory() : nullptr;
    if (!player || player->textureTarget() != GL_TEXTURE_2D)
        return failure("Error while creating video player.");
    return player;
}

// Frames are drawn stretched over a quad or a model, so nothing wraps round from the far edge.
inline void clampFrames(host::VideoPlayer& player) {
    const GLenum target = player.textureTarget();
    glBindTexture(target, player.getTextureId());
    for (const GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        glTexParameteri(target, wrap, GL_CLAMP_TO_EDGE);
    for (const GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
        glTexParameteri(target, filter, GL_LINEAR);
}

// Leaves the newest frame bound on unit 0.
inline void bindNewestFrame(host::VideoPlayer& player) {
    glActiveTexture(GL_TEXTURE0);
    player.updateTexture();
}

} // namespace vosa::content
