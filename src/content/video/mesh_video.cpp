#include "content/video/mesh_video.h"

#include "content/files.h"
#include "content/models/model_drawing.h"
#include "content/video/player.h"

namespace vosa::content {
namespace {

constexpr double kUnitsPerNearPlane = 96.448;

} // namespace

Result<std::shared_ptr<MeshVideo>> MeshVideo::create(const std::string& source, const ModelDefinition& definition,
                                                     const std::string& textureFile) {
    auto made = newPlayer();
    if (!made)
        return failure(made);
    const auto file = unpackVideo(textureFile);
    if (!file) {
        logUnpackFailure(file.error());
        return nullptr;
    }

    host::VideoPlayer& player = **made;
    player.setLooping(true);
    if (const auto playing = player.open(*file).and_then([&player] { return player.play(); }); !playing)
        return failure(playing);
    scene::Model model = definition.build();
    scene::checkGlError("mesh_video model");
    clampFrames(player);
    return scene::make<MeshVideo>(fmt::format("mesh({},{})", source, textureFile), std::move(model), std::move(*made));
}

void MeshVideo::unload() {
    player_->stop();
    model_ = {};
    Node::unload();
}

scene::Matrix MeshVideo::placement() const {
    const auto* above = dynamic_cast<const MeshVideo*>(parent());
    scene::Matrix moved = above ? above->childView_ : scene::identity();
    scene::translate(moved, x() / scene::screenRight(), -position.y / scene::screenBottom(), position.z);

    scene::Matrix turned = *projectionView;
    scene::rotateZ(turned, rotate.z);
    scene::rotateY(turned, rotate.y);
    scene::rotateX(turned, rotate.x);
    return moved * turned;
}

void MeshVideo::paint() {
    if (!projectionView || nearPlane.value_or(0) == 0)
        return;
    const double units = kUnitsPerNearPlane * *nearPlane;
    scene::Matrix& modelView = modelView_.emplace(childView_ = placement());
    scene::scale(childView_, scene::screenWidth() / units, scene::screenHeight() / units, 1);
    scene::scale(modelView, scale.x / units, scale.y / units, scale.z / units);

    bindNewestFrame(*player_);
    drawModel(model_, {.toClipSpace = modelView, .textured = true});
}

} // namespace vosa::content
