#pragma once

#include <cstddef>
#include <memory>

namespace vosa {

// Who pays for memory that C++ holds for someone else, such as the pictures on the GPU that a package's nodes make.
// While a Scope is open on a thread, what is made there is charged to its account, for as long as it lives. Used on one
// thread at a time.
class MemoryAccount : public std::enable_shared_from_this<MemoryAccount> {
public:
    virtual ~MemoryAccount() = default;

    // Takes the bytes, or refuses them when they would pass what the account may hold.
    virtual bool take(std::size_t bytes) = 0;
    virtual void giveBack(std::size_t bytes) = 0;

    // The account of the innermost open Scope on this thread, or null.
    static MemoryAccount* current();

    class Scope {
    public:
        explicit Scope(MemoryAccount* account);
        Scope(const Scope&) = delete;
        ~Scope();

    private:
        MemoryAccount* outer_;
    };

protected:
    MemoryAccount() = default;
};

// Bytes held from the current account, if there is one, until this is dropped or replaced. Empty when there is no
// account, or when it refused them: then they should not be made.
class HeldMemory {
public:
    HeldMemory() = default;
    HeldMemory(HeldMemory&& other) noexcept;
    HeldMemory& operator=(HeldMemory&& other) noexcept;
    ~HeldMemory();

    // Takes the bytes from the current account. False when it refuses them; with no account, every size is let through.
    static bool take(std::size_t bytes, HeldMemory& held);

private:
    std::shared_ptr<MemoryAccount> account_;
    std::size_t bytes_ = 0;
};

} // namespace vosa
