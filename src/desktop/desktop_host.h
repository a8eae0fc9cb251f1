#pragma once

#include "desktop/map/tile_store.h"
#include "desktop/options.h"
#include "desktop/platform.h"
#include "desktop/services/analytics_file.h"
#include "desktop/services/background_service.h"
#include "desktop/services/machine.h"
#include "desktop/services/opener.h"
#include "desktop/services/position_source.h"
#include "desktop/services/push_poller.h"
#include "desktop/services/sdl_devices.h"
#include "desktop/services/secret_service.h"
#include "desktop/views/photo_picker.h"
#include "desktop/views/question_dialog.h"
#include "desktop/window/event_loop.h"

#include <thread>

namespace vosa::desktop {

// The Linux desktop as a phone: a window, and every service that the app is handed. Its own files lie in the folder
// "host" among the documents.
class DesktopHost {
public:
    // A failure is one line for the user.
    static Result<std::unique_ptr<DesktopHost>> open(Options options, host::LoBridgeFunctions& log);

    const host::HandOver& handOver() const { return handOver_; }
    void run() { loop_.run(); }

private:
    DesktopHost(Options options, std::unique_ptr<GlWindow> window, host::LoBridgeFunctions& log);

    host::HandOver makeHandOver(host::LoBridgeFunctions& log);
    std::filesystem::path ownFile(const char* name) const;
    void askForLocation(const host::LocationServiceTexts& texts);

    Options options_;
    std::unique_ptr<GlWindow> window_;
    Platform platform_;
    EventLoop loop_;
    std::string installationId_;

    AnalyticsFile analytics_;
    SecretService credentials_;
    ProcessHeap heap_;
    Opener opener_;
    BackupTags backupTags_;
    PushPoller push_;
    SdlSensors sensors_;
    PositionSource position_;
    BackgroundService background_;
    PhotoLibrary photos_;
    TileStore tiles_;
    QuestionDialog dialog_;

    host::HandOver handOver_;
    // Trims the tile cache, which a map that has been used much fills with thousands of files, beside the start rather
    // than before its first frame. Last, so that it ends first.
    std::jthread tileTrim_;
};

} // namespace vosa::desktop
