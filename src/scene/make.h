#pragma once

#include <memory>
#include <utility>

namespace vosa::scene {

class Node;

// What a node's owning pointers really share. It exists before the node does, so that a constructor can already hand
// out such a pointer, and when the last one goes it parks the node with the scene in place of deleting it.
class Ownership {
public:
    Ownership() = default;
    Ownership(const Ownership&) = delete;
    ~Ownership();

    // Offers a new Ownership to the next node that is constructed in this scope.
    class Offer {
    public:
        Offer() : outer_(std::exchange(current_, this)) {}
        Offer(const Offer&) = delete;
        ~Offer() { current_ = outer_; }

        template <class T>
        std::shared_ptr<T> complete(T* node) {
            ownership_->node_ = node;
            return {ownership_, node};
        }

        static std::shared_ptr<Node> accept(Node& node);

    private:
        static inline Offer* current_ = nullptr;

        Offer* outer_;
        std::shared_ptr<Ownership> ownership_ = std::make_shared<Ownership>();
    };

private:
    Node* node_ = nullptr;
};

// The one way to make a node. No node is deleted inside a frame or an event, so a button may close its own screen.
template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args) {
    Ownership::Offer offer;
    return offer.complete(new T(std::forward<Args>(args)...));
}

} // namespace vosa::scene
