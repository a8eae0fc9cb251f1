/*
 * Builds shader programs on demand and keeps a register of texture names for the log. Programs are
 * cached by the address of their ShaderSource, so an equal copy would be built again.
 */
#include "scene/gl/gl_resources.h"

#include "host/log.h"

#include <stdexcept>

namespace vosa::scene {

const Program& GlResources::program(const ShaderSource& source) {
    if (const auto found = programs_.find(&source); found != programs_.end())
        return found->second;

    auto program = Program::loadProgram(source);
    if (!program)
        throw std::logic_error(program.error());
    // Map entries stay put when others are added, so the returned reference stays valid.
    return programs_.emplace(&source, std::move(*program)).first->second;
}

void GlResources::record(GLuint name, std::string identifier) {
    texture_ids_[name] = std::move(identifier);
    // forget() does not lower this: it is the highest name ever recorded.
    maxTextureId_ = std::max(maxTextureId_, name);
}

std::string GlResources::identifierOf(GLuint name) const {
    const auto found = texture_ids_.find(name);
    return found == texture_ids_.end() ? std::string() : found->second;
}

void GlResources::printTextures() const {
    host::log("textures:\t{}\t{}", texture_ids_.size(), maxTextureId_);
    for (const auto& [name, identifier] : texture_ids_)
        host::log("  \t{}", identifier);
}

} // namespace vosa::scene
