#include "content/packages/url_zip_object.h"

#include "content/packages/package_download.h"
#include "data/files/savecert.h"

namespace vosa::content {

UrlZipObject::UrlZipObject(std::string params, Callback<void()> completeFunc)
    : WorkerNode(fmt::format("url_zip_object({})", params), Frames::whileWaiting, Afterwards::stays),
      params(std::move(params)), completeFunc_(std::move(completeFunc)) {
    // What a worker node does in its step, this one does in its drawing pass.
    preDraw = [poll = std::exchange(step, nullptr)] { poll(0); };

    const host::Path target = host::documents(packageNameOf(this->params).value_or(""));
    start([this, address = this->params, target, caBundle = data::caBundle()](const std::stop_token& stop) -> Finish {
        return [this, target, download = downloadPackage(address, target, caBundle, stop)] {
            if (download.outcome == PackageDownload::Outcome::notWritten)
                host::log("Could not open file: {}", download.detail);
            if (download.outcome == PackageDownload::Outcome::stored)
                run(target);
            completeFunc_();
        };
    });
}

void UrlZipObject::run(const host::Path& archive) {
    package_ = HeldPackage(*this, runStoredPackage(archive, {.label = fmt::format("zip_object({})", params),
                                                             .emptyListLine = "ERROR: could not open zip: " + params}));
}

void UrlZipObject::unload() {
    package_.release();
    WorkerNode::unload();
}

void UrlZipObject::takeApart() {
    package_.release();
    WorkerNode::takeApart();
}

} // namespace vosa::content
