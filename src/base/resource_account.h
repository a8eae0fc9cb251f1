#pragma once

#include <cstddef>
#include <exception>
#include <memory>

namespace vosa {

// Who pays for what C++ does and holds for someone else, such as the pictures on the GPU that a package's nodes make.
// While a Scope is open on a thread, what is made there is charged to its account, for as long as it lives, and the
// work done there spends from it. Used on one thread at a time.
class ResourceAccount : public std::enable_shared_from_this<ResourceAccount> {
public:
    virtual ~ResourceAccount() = default;

    // Takes the bytes, or refuses them when they would pass what the account may hold. Only HeldMemory asks.
    virtual bool take(std::size_t bytes) = 0;
    virtual void giveBack(std::size_t bytes) = 0;

    // Work whose cost follows the bytes that it makes, such as decoding a picture, spends by them when it ends, and
    // only part of the time that it took counts: a slow machine, or one with checks of every access, then stops
    // nothing that a fast one runs.
    virtual void startSizedWork() = 0;
    virtual void endSizedWork(std::size_t bytes) = 0;

    // Whether the account can pay for no more work now, so that long work done for it should end where it can: what it
    // does is refused from then on.
    virtual bool isSpent() const { return false; }

    // Sized work, spent from the current account if there is one, by the bytes that it says it made, whether it
    // succeeded or not.
    class SizedWork {
    public:
        SizedWork();
        SizedWork(const SizedWork&) = delete;
        ~SizedWork();

        void made(std::size_t bytes) { bytes_ += bytes; }

    private:
        ResourceAccount* account_;
        SizedWork* outer_;
        std::size_t bytes_ = 0;
    };

    // The account of the innermost open Scope on this thread, or null.
    static ResourceAccount* current();

    class Scope {
    public:
        explicit Scope(ResourceAccount* account);
        Scope(const Scope&) = delete;
        ~Scope();

    private:
        ResourceAccount* outer_;
    };

protected:
    ResourceAccount() = default;
};

// What HeldMemory throws where an account refuses bytes: whatever was to hold them is not made, and the code that
// runs for the account raises the refusal at once (for a package's script, with the error that stopped it).
struct MemoryRefused : std::exception {
    const char* what() const noexcept override { return "not enough memory"; }
};

// Bytes held from an account until this is dropped or replaced: the one that held them before, or else the current
// one, if there is one. Empty when there is no account.
class HeldMemory {
public:
    HeldMemory() = default;
    HeldMemory(HeldMemory&& other) noexcept;
    HeldMemory& operator=(HeldMemory&& other) noexcept;
    ~HeldMemory();

    // Holds the bytes in place of those it held, from the account that held them or else the current one. Throws
    // MemoryRefused where the account refuses them, holding what it held; with no account, every size is let through.
    static void take(std::size_t bytes, HeldMemory& held);

    // Whether the account pays for the bytes.
    bool isFrom(const ResourceAccount& account) const { return account_.get() == &account; }

private:
    std::shared_ptr<ResourceAccount> account_;
    std::size_t bytes_ = 0;
};

} // namespace vosa
