/*
 * Gives a frame driver the function that builds a root with two labels, and exits the app on the
 * back key.
 */
#include "app/samples/sample_application.h"

#include "scene/label.h"

namespace vosa::app {
namespace {

host::Font serif(host::FontStyle style) {
    // A host without this serif font gets its default one.
    return host::systemFont("serif", style).value_or(host::defaultFont());
}

std::shared_ptr<scene::Node> makeRoot() {
    auto root = scene::make<scene::Node>("my application");
    const auto greeting = root->add<scene::Label>("Hello World!", 30, serif(host::FontStyle::bold), kWhite);
    root->add<scene::Label>("this is the default mainapplication", 10, serif(host::FontStyle::normal), kWhite)
        ->position.y = greeting->height();
    root->backPressed = [] {
        host::sys().exit();
        return true;
    };
    return root;
}

} // namespace

// Passes makeRoot itself, not its result, so the driver calls it. The runtime is declared first
// and therefore outlives the scene and the driver.
SampleApplication::SampleApplication(const host::HandOver& handOver) : runtime_(handOver), frameDriver_(makeRoot) {}

} // namespace vosa::app
