#pragma once

#include "base/result.h"

#include <glm/vec3.hpp>

#include <optional>
#include <variant>
#include <vector>

namespace vosa::content {

// Is told of a model file's statements, in order. One that gives false has found its statement wrong.
class ObjHandlers {
public:
    // Counted from 1, or back from -1.
    struct Reference {
        double vertex = 0;
        std::optional<double> texture;
        std::optional<double> normal;
    };

    // A colour, a number, or a file's name with the model's folder before it.
    using Attribute = std::variant<glm::vec3, double, std::string>;

    virtual void vertex(glm::vec3 position) = 0;
    virtual void normal(glm::vec3 direction) = 0;
    virtual void texcoord(glm::vec3 uvw) = 0;
    virtual bool face(const std::vector<Reference>& corners) = 0;
    virtual void line(const std::vector<Reference>&) {}
    virtual void material_def(const std::string& name) = 0;
    virtual void material_attr(const std::string& keyword, const Attribute& value) = 0;
    virtual bool material(const std::string& name) = 0;
    virtual void group(const std::vector<std::string>& names) = 0;
    virtual void smoothing_group(std::optional<double>) {}

protected:
    ~ObjHandlers() = default;
};

// Reads a Wavefront model and the material libraries that it names. A file that is missing is logged and counts as
// empty; the first statement that is wrong is the failure.
Result<> parseObj(const std::string& name, ObjHandlers& handlers);

} // namespace vosa::content
