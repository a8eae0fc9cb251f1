#include "content/packages/zip_object.h"

namespace vosa::content {

ZipObject::ZipObject(const host::Path& archive) : Node(fmt::format("zip_object({})", archive.filename())) {
    package_ =
        HeldPackage(*this, runStoredPackage(archive, {.label = identifier,
                                                      .emptyListLine = fmt::format("ERROR: zip filelist is empty: {}",
                                                                                   archive.filename())}));
}

void ZipObject::unload() {
    package_.release();
    Node::unload();
}

void ZipObject::takeApart() {
    package_.release();
    Node::takeApart();
}

} // namespace vosa::content
