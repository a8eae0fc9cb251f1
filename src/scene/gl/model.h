#pragma once

#include "base/resource_account.h"
#include "scene/gl/glib.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <span>
#include <vector>

namespace vosa::scene {

// As it lies in a vertex buffer.
struct VertexData {
    glm::vec3 vertex{};
    glm::vec3 normal{};
    glm::vec2 textureCoordinates{};
};

using Triangle = std::array<VertexData, 3>;

struct MeshDefinition {
    std::vector<Triangle> faces;
};

// Its buffer is charged to the memory account that is current where it is made; where the account refuses it, the
// upload throws MemoryRefused and makes none.
struct Mesh {
    int numTriangles = 0;
    BufferHandle vbo;
    HeldMemory held;
};

struct Model {
    glm::vec3 position{};
    std::vector<Mesh> meshes;
};

// Uploads each mesh into a static buffer of its own, up to 10000 triangles of it.
Model modelFromDef(std::span<const MeshDefinition> meshes);

void dumpModel(std::span<const MeshDefinition> meshes);

} // namespace vosa::scene
