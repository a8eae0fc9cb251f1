#include "content/models/obj_loader.h"

#include "content/models/obj_parser.h"

#include <map>

namespace vosa::content {
namespace {

using Mode = LoadedMesh::Partition::Mode;
using Vectors = std::vector<glm::vec3>;
using Handled = ObjHandlers::Handled;

// No reference stands for zeros.
std::optional<glm::vec3> resolve(const Vectors& defined, std::optional<double> reference) {
    if (!reference)
        return glm::vec3();
    const double index = *reference < 0 ? static_cast<double>(defined.size()) + *reference : *reference - 1;
    if (index < 0 || index >= static_cast<double>(defined.size()) || index != std::floor(index))
        return std::nullopt;
    return defined[static_cast<std::size_t>(index)];
}

class Builder final : public ObjHandlers {
public:
    Builder() { mesh_.model.meshes.emplace_back(); }

    LoadedMesh finish() && {
        for (const auto& [key, indices] : partitions_) {
            const auto& [name, mode, texture] = key;
            mesh_.ibo_partitions.push_back({name, texture, mode, mesh_.ibo.size(), indices.size()});
            mesh_.ibo.insert(mesh_.ibo.end(), indices.begin(), indices.end());
        }
        return std::move(mesh_);
    }

    Handled vertex(glm::dvec3 position) override { return add(positions_, position); }
    Handled normal(glm::dvec3 direction) override { return add(normals_, direction); }
    Handled texcoord(glm::dvec3 uvw) override { return add(texcoords_, uvw); }

    Handled group(const std::vector<std::string>& names) override {
        groups_ = names;
        return {};
    }

    Handled face(const std::vector<Reference>& corners) override {
        ModelDefinition::Face face;
        std::vector<std::size_t> indices;
        for (const Reference& corner : corners) {
            const auto position = resolve(positions_, corner.vertex);
            const auto direction = resolve(normals_, corner.normal);
            const auto uvw = resolve(texcoords_, corner.texture);
            if (!position || !direction || !uvw)
                return wrongStatement();
            face.push_back({*position, *direction, {uvw->x, uvw->y}});
            indices.push_back(indexOf(face.back()));
        }
        if (face.size() != 3 && face.size() != 4)
            return {};

        for (const std::string& group : groups_) {
            auto& partition = partitions_[{group, face.size() == 3 ? Mode::triangles : Mode::quads, texture_}];
            partition.insert(partition.end(), indices.begin(), indices.end());
        }
        mesh_.model.meshes.front().push_back(std::move(face));
        return {};
    }

    Handled material_def(const std::string& name) override {
        defining_ = &(materials_[name] = {});
        return {};
    }

    // One before the first material has nothing to be stored on.
    Handled material_attr(const std::string& keyword, const Attribute& value) override {
        if (defining_ && keyword == "map_kd")
            defining_->diffuseMap = std::get<std::string>(value);
        return {};
    }

    // The model as a whole takes the picture of the last material that is used for the first time.
    Handled material(const std::string& name) override {
        const auto found = materials_.find(name);
        if (found == materials_.end())
            return wrongStatement();
        if (Material& material = found->second; material.diffuseMap) {
            if (!material.record) {
                material.record = mesh_.textures.size();
                mesh_.textures.push_back(*material.diffuseMap);
                mesh_.modelTexture = material.record;
                mesh_.model.texture = material.diffuseMap;
            }
            texture_ = material.record;
        }
        return {};
    }

private:
    struct Material {
        std::optional<std::string> diffuseMap;
        std::optional<std::size_t> record; // of the mesh's textures, from its first use on
    };

    // The vertices are drawn at single precision.
    static Handled add(Vectors& defined, glm::dvec3 value) {
        defined.emplace_back(value);
        return {};
    }

    std::size_t indexOf(const scene::VertexData& vertex) {
        const auto [known, isNew] = indices_.try_emplace(std::bit_cast<std::array<float, 8>>(vertex), mesh_.vbo.size());
        if (isNew)
            mesh_.vbo.push_back(vertex);
        return known->second;
    }

    LoadedMesh mesh_;
    Vectors positions_, normals_, texcoords_;
    std::map<std::string, Material> materials_;
    Material* defining_ = nullptr;
    std::vector<std::string> groups_{"__default__"};
    std::optional<std::size_t> texture_;
    std::map<std::tuple<std::string, Mode, std::optional<std::size_t>>, std::vector<std::size_t>> partitions_;
    std::map<std::array<float, 8>, std::size_t> indices_;
};

} // namespace

scene::Model ModelDefinition::build() const {
    std::vector<scene::MeshDefinition> triangles;
    for (const auto& faces : meshes) {
        scene::MeshDefinition& mesh = triangles.emplace_back();
        for (const Face& face : faces) {
            if (face.size() >= 3)
                mesh.faces.push_back({face[0], face[1], face[2]});
        }
    }
    return scene::modelFromDef(triangles);
}

Result<LoadedMesh> loadObj(const std::string& name) {
    Builder builder;
    return parseObj(name, builder).map([&builder] { return std::move(builder).finish(); });
}

} // namespace vosa::content
