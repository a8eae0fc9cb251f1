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

// Leaves the newest frame bound on unit 0.
inline void bindNewestFrame(host::VideoPlayer& player) {
    glActiveTexture(GL_TEXTURE0);
    player.updateTexture();
}

} // namespace vosa::content
