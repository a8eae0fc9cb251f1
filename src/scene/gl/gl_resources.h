#pragma once

#include "base/instance.h"
#include "scene/gl/program.h"
#include "scene/gl/texture.h"

#include <map>

namespace vosa::scene {

// The GL objects that nodes share, and the list of all textures. The scene owns it.
class GlResources : public Instance<GlResources> {
public:
    // Built at its first use. A source that does not build is a programming error, and throws.
    const Program& program(const ShaderSource& source);

    // The texture of an asset, for as long as some node shows it.
    std::weak_ptr<Texture>& assetTexture(const std::string& asset) { return assetTextures_[asset]; }

    std::size_t textureCount() const { return texture_ids_.size(); }
    void printTextures() const;

private:
    friend class Texture;

    void record(GLuint name, std::string identifier);
    void forget(GLuint name) { texture_ids_.erase(name); }
    std::string identifierOf(GLuint name) const;

    std::map<const ShaderSource*, Program> programs_;
    std::map<std::string, std::weak_ptr<Texture>> assetTextures_;
    std::map<GLuint, std::string> texture_ids_;
    GLuint maxTextureId_ = 0;
};

} // namespace vosa::scene
