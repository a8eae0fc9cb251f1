/*
 * Copies mesh definitions into vertex buffers, and can write them to the log. If an upload throws
 * midway, the partial model is destroyed and its handles delete the buffers already made.
 */
#include "scene/gl/model.h"

#include "base/rates.h"
#include "host/log.h"

namespace vosa::scene {
namespace {

using rates::kMostMeshTriangles;

// Triangles go to GL as raw bytes, so there may be no padding: 3 vertices of 3 + 3 + 2 floats make
// 96 bytes.
static_assert(sizeof(Triangle) == sizeof(GLfloat) * 3 * 8);

Mesh upload(std::span<const Triangle> triangles) {
    // Cut before the memory is charged, so the charge, the buffer and numTriangles all agree.
    if (triangles.size() > kMostMeshTriangles) {
        host::logError("ERROR: mesh larger than 10k triangles");
        triangles = triangles.first(kMostMeshTriangles);
    }
    HeldMemory held;
    // Charged before the buffer is generated, so a refusal that throws leaves no GL name behind.
    HeldMemory::take(triangles.size_bytes(), held);
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(GL_ARRAY_BUFFER, name);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size_bytes()), triangles.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return {static_cast<int>(triangles.size()), BufferHandle(name), std::move(held)};
}

void dump(const Triangle& triangle, std::size_t i) {
    for (std::size_t j = 0; j < triangle.size(); ++j) {
        const auto& [vertex, normal, texture] = triangle[j];
        host::log("V[{}, {}] = {:f}, {:f}, {:f}", i, j, vertex.x, vertex.y, vertex.z);
        host::log("N[{}, {}] = {:f}, {:f}, {:f}", i, j, normal.x, normal.y, normal.z);
        host::log("T[{}, {}] = {:f}, {:f}", i, j, texture.x, texture.y);
    }
}

} // namespace

Model modelFromDef(std::span<const MeshDefinition> meshes) {
    Model model;
    for (const MeshDefinition& mesh : meshes)
        model.meshes.push_back(upload(mesh.faces));
    return model;
}

void dumpModel(std::span<const MeshDefinition> meshes) {
    host::log("number of meshes: {}", meshes.size());
    for (std::size_t number = 1; const MeshDefinition& mesh : meshes) {
        host::log("Mesh #{}, triangles: {}", number++, mesh.faces.size());
        for (std::size_t i = 0; i < mesh.faces.size(); ++i)
            dump(mesh.faces[i], i);
    }
}

} // namespace vosa::scene
