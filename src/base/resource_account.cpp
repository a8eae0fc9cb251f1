#include "base/resource_account.h"

#include <utility>

namespace vosa {
namespace {

thread_local ResourceAccount* current_ = nullptr;

} // namespace

ResourceAccount* ResourceAccount::current() {
    return current_;
}

ResourceAccount::Scope::Scope(ResourceAccount* account) : outer_(std::exchange(current_, account)) {}

ResourceAccount::Scope::~Scope() {
    current_ = outer_;
}

ResourceAccount::SizedWork::SizedWork() : account_(current_) {
    if (account_)
        account_->startSizedWork();
}

ResourceAccount::SizedWork::~SizedWork() {
    if (account_)
        account_->endSizedWork(bytes_);
}

HeldMemory::HeldMemory(HeldMemory&& other) noexcept
    : account_(std::move(other.account_)), bytes_(std::exchange(other.bytes_, 0)) {}

HeldMemory& HeldMemory::operator=(HeldMemory&& other) noexcept {
    if (this != &other) {
        HeldMemory dropped(std::move(*this));
        account_ = std::move(other.account_);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

HeldMemory::~HeldMemory() {
    if (account_)
        account_->giveBack(bytes_);
}

bool HeldMemory::take(std::size_t bytes, HeldMemory& held) {
    held = HeldMemory();
    ResourceAccount* account = ResourceAccount::current();
    if (!account)
        return true;
    if (!account->take(bytes))
        return false;
    held.account_ = account->shared_from_this();
    held.bytes_ = bytes;
    return true;
}

} // namespace vosa
