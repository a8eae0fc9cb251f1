#pragma once

#include "content/packages/package_check.h"
#include "data/files/zip.h"
#include "script/runtime.h"
#include "support/driver.h"
#include "support/sample_files.h"

namespace vosa::script {

using test::isColor;

inline constexpr Point kCentre{240, 427};
inline constexpr host::Rgba kRed{255, 0, 0};

// A package whose constructor prints what it finds: each case is a line of its log.
struct Printed {
    const char* what;
    const char* line;
};

// A package whose node, named by the row, runs the row's step each frame, after the row's own definitions.
inline std::string stepping(std::string_view name, std::string_view step, std::string_view definitions = "") {
    return fmt::format(R"(
        {}
        return {{new = function()
            local node = (require 'object').new('{}')
            function node:step() {} end
            return node
        end}}
    )",
                       definitions, name, step);
}

inline void expectLines(const test::TestLog& log, std::initializer_list<Printed> lines) {
    for (const auto& [what, line] : lines)
        EXPECT_TRUE(log.contains(line)) << what << ": " << line << "\nin:\n"
                                        << fmt::format("{}", fmt::join(log.lines(), "\n"));
}

struct ScriptTest : testing::Test {
    using Entries = std::initializer_list<std::pair<const char*, std::string_view>>;

    // A package of these entries, whose module is the one named "main.lua".
    Result<std::unique_ptr<content::RunningPackage>> run(Entries entries) {
        std::string module;
        for (const auto& [name, text] : entries)
            module = name == std::string_view("main.lua") ? std::string(text) : module;
        return runtime.run(
            {"zip_object(test.zip):main.lua", module, data::Zip::fromBytes(test::archiveOf(entries)).value()});
    }

    // Runs it and shows its node.
    std::unique_ptr<content::RunningPackage> show(Entries entries) {
        auto running = run(entries);
        EXPECT_TRUE(running) << running.error();
        if (!running)
            return nullptr;
        driver.root().add((*running)->node());
        return std::move(*running);
    }

    // Stores a package in the documents folder under its digest, and gives its name there.
    std::string store(Entries entries) {
        const std::string bytes = test::archiveOf(entries);
        const std::string name = content::md5Hex(bytes) + ".zip";
        EXPECT_TRUE(host::documents(name).writeAll(bytes));
        return name;
    }

    host::Rgba pixel(Point offset = {}) {
        driver.frame();
        return driver.pixel(kCentre + offset);
    }

    void look(std::string_view name = testing::UnitTest::GetInstance()->current_test_info()->name()) {
        driver.frame();
        if (const char* folder = std::getenv("VOSA_SNAPSHOTS"))
            driver.savePng(fmt::format("{}/script-{}.png", folder, name));
    }

    test::Driver driver;
    Runtime runtime;
};

} // namespace vosa::script
