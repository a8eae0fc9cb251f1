#pragma once

#include "host/fonts.h"
#include "scene/node.h"

namespace vosa::widgets {

// The words of a hint, centred. If its paragraphs start with icons, written as "[IMG=icons/click.png]", they are set to
// the left, and each icon stands beside its paragraph.
std::shared_ptr<scene::Node> createHintText(std::string_view text, double fontsize, const host::Font& font);

} // namespace vosa::widgets
