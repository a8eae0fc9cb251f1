#include "base/resource_account.h"

#include <utility>

namespace vosa {
namespace {

thread_local ResourceAccount* current_ = nullptr;
thread_local ResourceAccount::SizedWork* innermostWork_ = nullptr;

} // namespace

ResourceAccount* ResourceAccount::current() {
    return current_;
}

ResourceAccount::Scope::Scope(ResourceAccount* account) : outer_(std::exchange(current_, account)) {}

ResourceAccount::Scope::~Scope() {
    current_ = outer_;
}

ResourceAccount::SizedWork::SizedWork() : account_(current_), outer_(std::exchange(innermostWork_, this)) {
    if (account_)
        account_->startSizedWork();
}

// Work within other work, such as inflating the file that a picture is decoded from, adds to what the outer work
// spends, so that nothing done inside is free.
ResourceAccount::SizedWork::~SizedWork() {
    innermostWork_ = outer_;
    if (outer_ && outer_->account_ == account_)
        outer_->made(bytes_);
    if (account_)
        account_->endSizedWork(outer_ && outer_->account_ == account_ ? 0 : bytes_);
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

// Bytes made anew for what an account pays for already, such as a package's texture uploaded again while no call of
// the package runs, stay with that account. Only growth is asked of it, so that a refusal leaves what was held.
void HeldMemory::take(std::size_t bytes, HeldMemory& held) {
    if (!held.account_ && ResourceAccount::current())
        held.account_ = ResourceAccount::current()->shared_from_this();
    if (!held.account_)
        return;
    if (bytes > held.bytes_ && !held.account_->take(bytes - held.bytes_)) {
        if (held.bytes_ == 0)
            held.account_.reset();
        throw MemoryRefused();
    }
    if (bytes < held.bytes_)
        held.account_->giveBack(held.bytes_ - bytes);
    held.bytes_ = bytes;
}

} // namespace vosa
