/*
 * Replaces the program's global operator new and delete to count a thread's heap allocations, and
 * checks that a scene in motion draws ten frames without one. Building the scene and drawing its
 * first three frames come before the count is read, so what they allocate is left out.
 */
#include "scene/circle.h"
#include "scene/fbo_ref.h"
#include "scene/image_ref.h"
#include "scene/label.h"
#include "scene/masked_fbo_object.h"
#include "scene/scene_test.h"

// The address sanitizer has an operator new of its own, which it needs for its checks.
#ifndef __SANITIZE_ADDRESS__

namespace {

thread_local int allocations = 0;

} // namespace

// The default array form calls this one, so arrays are counted too.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size))
        return memory;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace vosa::scene {
namespace {

using SteadyFrame = SceneTest;

TEST_F(SteadyFrame, AllocatesNothingWhileEveryKindOfNodeMoves) {
    const auto page = root.add<Node>();
    const auto image = page->add<Image>("circle.png");
    const auto layer = page->add<FboObject>("layer");
    layer->add<Label>("Tere", 22, host::defaultFont());
    layer->add<Circle>("dot", Size{40, 40});
    page->add<MaskedFboObject>("masked", Size{100, 100}, image->texture())->add<Rectangle>();
    page->add<FboRef>(*layer);
    page->add<ImageRef>(*image);
    // Ten seconds far outlast the 10 x 16 ms = 160 ms of the counted frames, which neither end
    // should fall in.
    page->anim.animate({to(page->position.y, 100), to(page->alpha, 0.5)}, {.time = 10s});
    page->anim.after(10s, [] {});
    for (int frame = 0; frame < 3; ++frame)
        driver.frame();

    const int before = allocations;
    for (int frame = 0; frame < 10; ++frame) {
        driver.host.advanceClock(16ms);
        Scene::instance().draw();
    }
    EXPECT_EQ(allocations, before);
    // Had the replacement never run, both counts would be zero and the check above would pass for
    // nothing.
    EXPECT_GT(before, 0);
}

} // namespace
} // namespace vosa::scene

#endif
