#include "scene/asset_decoder.h"
#include "support/host_test.h"

namespace vosa::scene {
namespace {

using test::errorOf;

// What the thread gives for each asset, once it has it.
std::vector<Result<host::Bitmap>> takeAll(AssetDecoder& decoder, std::size_t count) {
    std::vector<Result<host::Bitmap>> taken;
    const auto deadline = std::chrono::steady_clock::now() + test::TestHost::kPatience;
    for (std::size_t index = 0; index < count && std::chrono::steady_clock::now() < deadline;) {
        if (auto picture = decoder.take(index)) {
            taken.push_back(std::move(*picture));
            ++index;
        } else {
            std::this_thread::yield();
        }
    }
    return taken;
}

struct AssetDecoding : test::HostTest {};

// The thread decodes as the app thread would have, gives each picture once, and tells what it cannot read.
TEST_F(AssetDecoding, GivesWhatTheAppThreadWouldHaveDecoded) {
    const std::vector<std::string> assets{"quarzos/Quarzo_2.png", "missing.png", "splash.jpg", "translations/eng.json"};
    AssetDecoder decoder(assets);
    const auto taken = takeAll(decoder, assets.size());
    ASSERT_EQ(taken.size(), assets.size());

    for (const std::size_t index : {0, 2}) {
        const auto expected = host::loadBitmap(assets[index]);
        ASSERT_TRUE(expected && taken[index]) << assets[index];
        EXPECT_EQ(taken[index]->width(), expected->width());
        EXPECT_EQ(taken[index]->height(), expected->height());
        EXPECT_TRUE(std::ranges::equal(taken[index]->bytes(), expected->bytes())) << assets[index];
    }
    EXPECT_FALSE(taken[1]);
    EXPECT_EQ(errorOf(taken[3]), "eng.json is no picture");
    EXPECT_FALSE(decoder.take(0));
}

} // namespace
} // namespace vosa::scene
