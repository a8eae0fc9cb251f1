/*
 * Ties a node's owning pointers to one Ownership, whose end parks the node.
 */
#include "scene/make.h"

#include "scene/scene.h"

namespace vosa::scene {

Ownership::~Ownership() {
    // Null when the node's constructor threw, as `complete` then never ran.
    if (!node_)
        return;
    node_->endLifetime();
    Scene::instance().park(std::unique_ptr<Node>(node_));
}

// Accepting clears the offer, so no second node can take the same ownership.
std::shared_ptr<Node> Ownership::Offer::accept(Node& node) {
    assert(current_ && "nodes are made with make<T>()");
    return {std::exchange(current_, nullptr)->ownership_, &node};
}

} // namespace vosa::scene
