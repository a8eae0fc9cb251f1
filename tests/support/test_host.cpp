/*
 * Builds the host that tests run the app on: desktop code for assets, bitmaps, fonts and text, and
 * fakes for the rest of the device. `handOver` passes these on as references and factories, and
 * the factories record what they make so that tests can reach it. Timers move only through
 * `advanceClock`. Events may come from other threads, so their arrival is signalled through
 * `arrived_`, on which `runEventsUntil` sleeps between its runs of the queue.
 */
#include "support/test_host.h"

#include "desktop/platform.h"
#include "host/text_view_render.h"
#include "host/webkit_render.h"

#include <gtest/gtest.h>

namespace vosa {

// GoogleTest finds a `PrintTo` through its argument's namespace, so each has to stand beside its
// type.
void PrintTo(const Rect& rect, std::ostream* stream) {
    *stream << fmt::format("{}x{} at ({}, {})", rect.width, rect.height, rect.x, rect.y);
}

void PrintTo(const PixelSize& size, std::ostream* stream) {
    *stream << fmt::format("{}x{}", size.width, size.height);
}

} // namespace vosa

namespace vosa::host {

void PrintTo(const Rgba& color, std::ostream* stream) {
    *stream << fmt::format("rgba({}, {}, {}, {})", color.red, color.green, color.blue, color.alpha);
}

} // namespace vosa::host

namespace vosa::test {

TestHost::TestHost(const HostOptions& options)
    : sys(options.start, options.screen), events([this] {
          // Without the lock, an arrival between the waiter's look at the flag and its sleep would
          // go unnoticed.
          const std::lock_guard lock(mutex_);
          arrived_ = true;
          arrival_.notify_all();
      }),
      platform_(std::make_unique<desktop::Platform>(options.resources.empty() ? VOSA_RESOURCES_DIR : options.resources,
                                                    options.caBundle)),
      handOver{
          .properties = {.documents_path = documents.path(),
                         .device_id = "test-device",
                         .device_model = options.deviceModel,
                         .os_version = options.osVersion,
                         .os_name = options.os},
          .deployment = options.deployment,
          .events = events,
          .bridge = log,
          .sys = sys,
          .fileSystem = platform_->assets,
          .bitmaps = platform_->bitmaps,
          .fonts = platform_->fonts,
          .touch = touch,
          .keyboard = keyboard,
          .analytics = analytics,
          .credentials = credentials,
          .heapInfo = heapInfo,
          .intents = intents,
          .iPhone = iPhone,
          .push = push,
          .sensors = sensors,
          .newAuthenticator = [this] { return authenticators.make(events); },
          .newBGService = [this] { return bgServices.make(events, background); },
          .newCamera = [this] { return cameras.make(events); },
          .newContacts = [this] { return contacts.make(events); },
          .newLocationManager = [this] { return locationManagers.make(fix); },
          .newMaps = [this] { return maps.make(events, mapsChangeByThemselves); },
          .newPhotos = [this] { return photos.make(events, photoToRestore); },
          .newTextViewRender = platform_->textViewRenders(),
          .newTimer = [this] { return timers.make(sys); },
          .newVibra = [this] { return vibras.make(vibrations); },
          .newWebkitRender = platform_->webkitRenders(events),
      } {}

TestHost::~TestHost() = default;

void TestHost::advanceClock(Milliseconds time) {
    // Set before the ticks, so that the timers see the new time. The list of them is taken once,
    // and a timer made during a tick waits for the next advance.
    sys.now = sys.timestamp() + time;
    for (FakeTimer* timer : timers.all())
        timer->tick(events);
}

bool TestHost::awaitEvent() {
    std::unique_lock lock(mutex_);
    // Taking the flag also clears it. An arrival before the wait is not lost, and several before
    // it count as one. False means that `kPatience` ran out.
    return arrival_.wait_for(lock, kPatience, [this] { return std::exchange(arrived_, false); });
}

bool TestHost::runEventsUntil(const std::function<bool()>& done) {
    // The queue runs before the first check, so a condition that waiting events fulfil needs no
    // sleep. One arrival may stand for several events, or for some already run, hence the fresh
    // check each time round.
    for (events.run(); !done(); events.run()) {
        if (!awaitEvent()) {
            // Marks the test as failed but does not end it, so the caller still has to heed the
            // false.
            ADD_FAILURE() << "No event came that made the condition true";
            return false;
        }
    }
    return true;
}

} // namespace vosa::test
