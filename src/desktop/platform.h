#pragma once

#include "desktop/assets.h"
#include "desktop/graphics/pixbuf_bitmaps.h"
#include "desktop/text/pango_fonts.h"
#include "host/hand_over.h"

namespace vosa::desktop {

// The services that need neither a window nor a device: assets, pictures and text. Tests use these very ones.
struct Platform {
    explicit Platform(std::filesystem::path resources, std::filesystem::path caBundle = {})
        : assets(std::move(resources), std::move(caBundle)) {}

    host::Factory<host::TextViewRender> textViewRenders();
    host::Factory<host::WebkitRender> webkitRenders(host::EventQueue& events);

    Assets assets;
    PixbufBitmaps bitmaps;
    PangoFonts fonts{assets};
};

} // namespace vosa::desktop
