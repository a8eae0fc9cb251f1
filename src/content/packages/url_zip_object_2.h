#pragma once

#include "data/net/worker_node.h"
#include "host/filesystem.h"

namespace vosa::content {

// Downloads a package into the documents folder under the name that it is given, and tells the name. It runs nothing,
// asks for frames until it is done, and stays until its owner removes it.
class UrlZipObject2 final : public data::WorkerNode {
public:
    // The stored file's name in the documents folder, or why there is none.
    using Completion = Callback<void(const Result<std::string>&)>;

    UrlZipObject2(std::string params, Completion completeFunc, std::string customfilename);

    const std::string params; // the address

private:
    Completion completeFunc_;
};

} // namespace vosa::content
