#pragma once

#include "base/c_ptr.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <filesystem>
#include <string_view>

namespace vosa::artwork {

// An SVG document rendered at its own width and height. Each thread may make its own.
class Canvas {
public:
    explicit Canvas(std::string_view svg);

    int width() const;
    int height() const;

    // As JPEG when the name ends in ".jpg", otherwise as PNG. Makes the file's folder too.
    void save(const std::filesystem::path& path) const;

private:
    CPtr<GdkPixbuf, g_object_unref> pixels_;
};

} // namespace vosa::artwork
