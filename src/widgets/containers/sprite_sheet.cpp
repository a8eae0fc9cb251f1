#include "widgets/containers/sprite_sheet.h"

#include "host/log.h"
#include "scene/asset_source.h"

namespace vosa::widgets {

SpriteSheet SpriteSheet::newSheet(const std::string& name, int columns, int rows) {
    SpriteSheet sheet{.name = name};
    const auto picture = scene::readAsset(name).and_then(host::Bitmap::newFromData);
    if (!picture || columns < 1 || rows < 1 || columns > picture->width() || rows > picture->height()) {
        host::logError("ERROR: sprite sheet could not be loaded: {}", name);
        return sheet;
    }

    const double width = sheet.spritewidth = static_cast<double>(picture->width()) / columns;
    const double height = sheet.spriteheight = static_cast<double>(picture->height()) / rows;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (const auto cell = picture->copyRegion({column * width, row * height, width, height}))
                sheet.frames.push_back(scene::make<scene::Image>(*cell));
        }
    }
    return sheet;
}

} // namespace vosa::widgets
