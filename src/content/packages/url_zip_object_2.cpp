#include "content/packages/url_zip_object_2.h"

#include "content/packages/package_download.h"
#include "data/files/savecert.h"

namespace vosa::content {
namespace {

using Outcome = PackageDownload::Outcome;

// The lines that tell how the download went, before its end is told.
void logDownload(const PackageDownload& download, const std::string& address, const std::string& name) {
    if (download.outcome == Outcome::noReply)
        host::log("ERROR: url_zip_object_2 got response: {}", download.detail);
    else if (download.outcome == Outcome::badStatus)
        host::log("ERROR: url_zip_object_2 got response: {}", *download.status);
    else if (download.status)
        host::log("zip path: \t{}\t{}", name, address);
    if (download.outcome == Outcome::notWritten)
        host::log("Could not open file: {}", download.detail);
}

} // namespace

UrlZipObject2::UrlZipObject2(std::string params, Completion completeFunc, std::string customfilename)
    : WorkerNode(fmt::format("url_zip_object2({})", params), Frames::whileWaiting, Afterwards::stays),
      params(std::move(params)), completeFunc_(std::move(completeFunc)) {
    host::log("url_zip_object2:new({})", this->params);
    host::log("url_zip_object_2:get({},{})", this->params, customfilename);
    const host::Path target = host::documents(std::move(customfilename));
    start([this, address = this->params, target, caBundle = data::caBundle()](const std::stop_token& stop) -> Finish {
        return [this, target, download = downloadPackage(address, target, caBundle, stop)] {
            logDownload(download, this->params, target.filename());
            if (download.outcome == Outcome::stored)
                return completeFunc_(target.filename());
            host::log("ERROR: could not load url_zip_object_2 for some reason");
            completeFunc_(failure("{}", download.detail));
        };
    });
}

} // namespace vosa::content
