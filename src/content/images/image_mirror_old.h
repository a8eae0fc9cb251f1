#pragma once

#include "host/bitmap.h"
#include "scene/node.h"

namespace vosa::content {

// The earlier reflection: a picture upside down, which fades out all the way to its far edge. For a picture that cannot
// be loaded it gives a red notice, and for one that is too large a grey rectangle of the screen's size.
std::shared_ptr<scene::Node> makeImageMirrorOld(const host::Bitmap& picture);

// An entry of the package that is being built, or else a document, or else an asset.
std::shared_ptr<scene::Node> makeImageMirrorOld(const std::string& source);

} // namespace vosa::content
