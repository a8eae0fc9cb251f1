#include "content/vertex_arrays.h"

namespace vosa::content {

VertexArrays::VertexArrays(const scene::Program& program, const void* vertices,
                           std::initializer_list<Attribute> attributes) {
    int stride = 0;
    for (const Attribute& attribute : attributes)
        stride += attribute.floats * int{sizeof(GLfloat)};

    auto address = reinterpret_cast<std::uintptr_t>(vertices);
    for (std::size_t i = 0; const auto& [name, floats] : attributes) {
        if (const GLint location = locations_.at(i++) = program.location(name); location >= 0) {
            glEnableVertexAttribArray(location);
            // GL takes the offset into the bound buffer in the form of a pointer.
            // NOLINTNEXTLINE(performance-no-int-to-ptr)
            glVertexAttribPointer(location, floats, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(address));
        }
        address += floats * sizeof(GLfloat);
    }
}

VertexArrays::~VertexArrays() {
    for (const GLint location : locations_) {
        if (location >= 0)
            glDisableVertexAttribArray(location);
    }
}

} // namespace vosa::content
