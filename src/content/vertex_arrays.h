#pragma once

#include "scene/gl/program.h"

namespace vosa::content {

// Feeds a program's attributes from interleaved floats until the end of the scope, so that no later draw finds a
// pointer into memory that has gone.
class [[nodiscard]] VertexArrays {
public:
    struct Attribute {
        std::string_view name;
        int floats;
    };

    // The attributes in the order that a vertex has them. With a buffer bound, `vertices` is null.
    VertexArrays(const scene::Program& program, const void* vertices, std::initializer_list<Attribute> attributes);
    VertexArrays(const VertexArrays&) = delete;
    ~VertexArrays();

private:
    std::array<GLint, 3> locations_{-1, -1, -1};
};

} // namespace vosa::content
