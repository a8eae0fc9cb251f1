#pragma once

#include "base/result.h"

#include <glm/vec3.hpp>

#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace vosa::content {

// The statement that the parser is reading, in the file that holds it. It lives only as long as the call it is given
// to.
struct ObjStatement {
    std::string_view file; // the name that was looked up
    int line = 0;          // the last of its lines, counted from 1
    std::string_view text; // what follows its keyword

    // The statement's parse error, with what went wrong on the lines after it. A reason that already is a parse error,
    // as when a handler passes on one that it was given, stays as it is.
    std::string error(std::string_view reason = {}) const;
};

// Whether a text is the parse error of some statement.
bool isParseError(std::string_view text);

// Is told of a model file's statements, in order. A handler fails when it finds its statement wrong; the parse then
// ends with that statement's error, followed by what the handler said, if anything.
class ObjHandlers {
public:
    using Handled = Result<>;

    // Counted from 1, or back from -1.
    struct Reference {
        double vertex = 0;
        std::optional<double> texture;
        std::optional<double> normal;
    };

    // A colour, a number, or a file's name with the model's folder before it.
    using Attribute = std::variant<glm::dvec3, double, std::string>;

    // Before each statement of the model itself, not of its libraries, so that a handler can tell where it is.
    virtual Handled check_function(const ObjStatement&) { return {}; }
    virtual Handled vertex(glm::dvec3 position) = 0;
    virtual Handled normal(glm::dvec3 direction) = 0;
    virtual Handled texcoord(glm::dvec3 uvw) = 0;
    virtual Handled face(const std::vector<Reference>& corners) = 0;
    virtual Handled line(const std::vector<Reference>&) { return {}; }
    virtual Handled material_def(const std::string& name) = 0;
    virtual Handled material_attr(const std::string& keyword, const Attribute& value) = 0;
    virtual Handled material(const std::string& name) = 0;
    virtual Handled group(const std::vector<std::string>& names) = 0;
    virtual Handled smoothing_group(std::optional<double>) { return {}; }

protected:
    ~ObjHandlers() = default;

    // The statement is wrong, and its error says all there is to say.
    static tl::unexpected<std::string> wrongStatement() { return tl::unexpected(std::string()); }
};

// A text's lines, without their breaks: a "\r" just before a "\n" belongs to the break, and what follows the last break
// is one more line, empty when the text ends with one. They point into the text.
std::vector<std::string_view> makeLines(std::string_view text);

// Reads a Wavefront model and the material libraries that it names. A file that is missing is logged and counts as
// empty; the first statement that is wrong is the failure.
Result<> parseObj(const std::string& name, ObjHandlers& handlers);

} // namespace vosa::content
