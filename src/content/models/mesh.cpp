#include "content/models/mesh.h"

#include "content/models/model_drawing.h"
#include "scene/asset_source.h"

namespace vosa::content {

Result<std::shared_ptr<Mesh>> Mesh::create(const std::string& name) {
    modelProgram();
    scene::checkGlError("mesh attribs");
    auto loaded = loadObj(name);
    if (!loaded)
        return failure(loaded);

    std::shared_ptr<scene::Texture> texture;
    if (const auto& picture = loaded->model.texture) {
        host::log("texture: {}", *picture);
        const auto bitmap = scene::readAsset(*picture).and_then(host::Bitmap::newFromData);
        if (!bitmap)
            return failure("Failed to load bitmap");
        texture = scene::createTexture(*bitmap, *picture);
        scene::checkGlError("mesh texture");
    } else {
        host::log("ERROR: no texture for mesh");
    }
    return scene::make<Mesh>(name, std::move(*loaded), std::move(texture));
}

Mesh::Mesh(const std::string& name, LoadedMesh loaded, std::shared_ptr<scene::Texture> texture)
    : Node(fmt::format("mesh({})", name)), mesh(std::move(loaded)), model_(mesh.model.build()),
      texture_(std::move(texture)) {
    scene::checkGlError("mesh model");
}

void Mesh::unload() {
    texture_ = nullptr;
    model_ = {};
    Node::unload();
}

void Mesh::paint() {
    if (texture_)
        texture_->bind();
    drawModel(model_, {.toClipSpace = camera().projectionMatrix * viewMatrix() * modelMatrix(),
                       .textured = texture_ != nullptr,
                       .alpha = absolutealpha(),
                       .drawBackside = drawBackside});
}

} // namespace vosa::content
