#pragma once

#include "base/result.h"
#include "scene/gl/model.h"

#include <optional>
#include <string>

namespace vosa::content {

struct ModelDefinition {
    using Face = std::vector<scene::VertexData>; // three or four corners

    // Uploads it. Of a face with four corners only the first three are drawn.
    scene::Model build() const;

    std::vector<std::vector<Face>> meshes;
    std::optional<std::string> texture; // the picture's name
};

// A model file's geometry, both face by face and with each distinct vertex once.
struct LoadedMesh {
    // The indices of the faces that have a group, a texture and a number of corners in common.
    struct Partition {
        enum class Mode { triangles, quads };

        std::string name;
        std::optional<std::size_t> texture; // of `textures`
        Mode mode = Mode::triangles;
        std::size_t from = 0;
        std::size_t count = 0;
    };

    std::vector<scene::VertexData> vbo;
    std::vector<std::size_t> ibo;
    std::vector<Partition> ibo_partitions;
    ModelDefinition model; // of one mesh
    // The picture of each material that has one and was used, in the order of first use: one record a material, which
    // the partitions and the model share.
    std::vector<std::string> textures;
    std::optional<std::size_t> modelTexture; // of `textures`: the one of `model`
};

// Faces of fewer than three or more than four corners are dropped.
Result<LoadedMesh> loadObj(const std::string& name);

} // namespace vosa::content
