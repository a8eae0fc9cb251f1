#pragma once

#include "data/files/zip.h"
#include "scene/gl/texture.h"
#include "support/driver.h"
#include "support/sample_files.h"

namespace vosa::content {

using test::isColor;
using test::plainPicture;

inline constexpr Point kCentre{240, 427};
inline constexpr host::Rgba kRed{255, 0, 0};
inline constexpr host::Rgba kGreen{0, 255, 0};

struct ContentTest : testing::Test {
    // From the screen's centre, in a new frame.
    host::Rgba pixel(Point offset = {}) {
        driver.frame();
        return driver.pixel(kCentre + offset);
    }

    // With VOSA_SNAPSHOTS set to a folder, the screen is saved there to be looked at.
    void look() {
        driver.frame();
        if (const char* folder = std::getenv("VOSA_SNAPSHOTS"))
            driver.savePng(fmt::format("{}/content-{}.png", folder,
                                       testing::UnitTest::GetInstance()->current_test_info()->name()));
    }

    static scene::AssetScope package(std::initializer_list<std::pair<const char*, std::string_view>> entries) {
        return scene::AssetScope(data::Zip::fromBytes(test::archiveOf(entries)).value());
    }

    test::Driver driver;
};

} // namespace vosa::content
