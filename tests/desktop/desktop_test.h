#pragma once

#include "desktop/platform.h"
#include "desktop/views/view_stack.h"
#include "gateway/gateway.h"
#include "host/file_handle.h"
#include "support/host_test.h"

namespace vosa::desktop {

// A host with a stack of views and a clock for their alarms, at two pixels for a layout unit.
struct DesktopTest : test::HostTest {
    static constexpr double kDensity = 2;

    gateway::Gateway& gateway() {
        if (!standIn)
            standIn = gateway::Gateway::start().value();
        return *standIn;
    }

    void pass(Milliseconds time) {
        now += time;
        scheduler.runDue();
        host.events.run();
    }

    // In layout units.
    void click(Point point) {
        views.press(point * kDensity);
        views.release(point * kDensity);
        host.events.run();
    }

    // With VOSA_TEST_PICTURES set to a folder, the picture is also saved there to be looked at.
    host::Bitmap look(View& view, const char* name) {
        const host::Bitmap picture = view.snapshot().value();
        if (const char* folder = std::getenv("VOSA_TEST_PICTURES"))
            host::replaceFile(fmt::format("{}/{}.png", folder, name),
                              *host.handOver.bitmaps.encode(picture, host::ImageFormat::png));
        return picture;
    }

    std::unique_ptr<gateway::Gateway> standIn;
    Clock::time_point now;
    Scheduler scheduler{[this] { return now; }};
    ViewStack views{host.platform().fonts, host.events, scheduler, {960, 1708}};
};

} // namespace vosa::desktop
