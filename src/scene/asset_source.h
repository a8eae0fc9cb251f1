#pragma once

#include "base/result.h"

#include <memory>

namespace vosa::scene {

// The files of a package.
class Archive {
public:
    virtual ~Archive() = default;
    virtual Result<std::string> readAll(const std::string& entry) = 0;
};

// While one of these lives, whatever is loaded by name comes from its archive and from nowhere else. They nest, and a
// null archive brings the app's own assets back.
class [[nodiscard]] AssetScope {
public:
    explicit AssetScope(std::shared_ptr<Archive> archive) : archive_(std::move(archive)), outer_(innermost_) {
        innermost_ = this;
    }
    AssetScope(const AssetScope&) = delete;
    ~AssetScope() { innermost_ = outer_; }

    static std::shared_ptr<Archive> zipfile() { return innermost_ ? innermost_->archive_ : nullptr; }

private:
    static inline const AssetScope* innermost_ = nullptr;

    std::shared_ptr<Archive> archive_;
    const AssetScope* outer_;
};

// The bytes of an entry of the package that is being built, or else of an asset.
Result<std::string> readAsset(const std::string& name);

} // namespace vosa::scene
