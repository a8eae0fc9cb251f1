#pragma once

#include "content/models/obj_loader.h"
#include "scene/gl/texture.h"
#include "scene/node.h"

namespace vosa::content {

// A model from a file, with its material's picture or else in lit grey. Its coordinates are the camera's world units,
// one of which is about 15 layout units; the node's size plays no part.
class Mesh final : public scene::Node {
public:
    static Result<std::shared_ptr<Mesh>> create(const std::string& name);

    Mesh(const std::string& name, LoadedMesh loaded, std::shared_ptr<scene::Texture> texture);

    void unload() override;

    scene::Model& model() { return model_; }
    // Null without a picture, and once the node is unloaded.
    const std::shared_ptr<scene::Texture>& texture() const { return texture_; }

    const LoadedMesh mesh;

private:
    void paint() override;
    bool paints() const override { return true; }

    scene::Model model_;
    std::shared_ptr<scene::Texture> texture_;
};

} // namespace vosa::content
