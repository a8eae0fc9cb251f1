#pragma once

#include "content/models/obj_loader.h"
#include "host/video_player.h"
#include "scene/node.h"

namespace vosa::content {

// A model that is covered with a looping video. It is seen through a camera of its maker's, not the scene's, and its
// position moves it across the screen after the projection. Its size and alpha play no part.
class MeshVideo final : public scene::Node {
public:
    // `source` is the model's name. Null if the video cannot be unpacked.
    static Result<std::shared_ptr<MeshVideo>> create(const std::string& source, const ModelDefinition& definition,
                                                     const std::string& textureFile);

    MeshVideo(std::string identifier, scene::Model model, std::unique_ptr<host::VideoPlayer> player)
        : Node(std::move(identifier)), model_(std::move(model)), player_(std::move(player)) {}

    void unload() override;

    // Nothing is drawn until both are given.
    std::optional<scene::Matrix> projectionView;
    std::optional<double> nearPlane;

    // What it was last drawn with, none before then; and what a child of the same kind starts from.
    const std::optional<scene::Matrix>& modelView() const { return modelView_; }
    const scene::Matrix& childView() const { return childView_; }

private:
    void paint() override;
    bool paints() const override { return true; }
    scene::Matrix placement() const;

    scene::Model model_;
    std::unique_ptr<host::VideoPlayer> player_;
    std::optional<scene::Matrix> modelView_;
    scene::Matrix childView_ = scene::identity();
};

} // namespace vosa::content
