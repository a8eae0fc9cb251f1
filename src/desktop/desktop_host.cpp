/*
 * Builds the window and services of the desktop and ties them into the one HandOver that the app
 * starts from. open() checks the folders and makes the window, since these can fail with a
 * message, and only then calls the private constructor. The services share the loop's event queue,
 * the CA bundle and a folder of their own among the documents. Factories and callbacks keep a
 * pointer to the host, so it must stay where it is and outlive whatever uses them.
 */
#include "desktop/desktop_host.h"

#include "desktop/map/map_view.h"
#include "desktop/video/ffmpeg_video_player.h"
#include "desktop/views/contact_picker.h"
#include "desktop/views/sign_on_form.h"
#include "desktop/web/text_web_view.h"
#include "desktop/window/native_timer.h"
#include "host/file_handle.h"
#include "host/text_view_render.h"
#include "host/webkit_render.h"

#include <unistd.h>

#include <cstring>

namespace vosa::desktop {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOwnFolder = "host";
constexpr const char* kDeviceModel = "Linux desktop";
constexpr const char* kApiLevel = "28"; // of a phone that can do all that the app asks about
constexpr std::uintmax_t kTileCacheCapacity = 64 << 20;

// The keyring knows the folder by its path, so there must be only one way to spell it.
Result<fs::path> prepareDocuments(const fs::path& folder) {
    const fs::path own = folder / kOwnFolder;
    // The order of these tests matters: each runs only if those before it passed, so errno belongs
    // to the one that failed. An empty folder is caught first, before "host" could be created in
    // the working directory, and as no call has set errno by then, ENOENT stands in for it. Mode
    // 0700 keeps newly made folders to the user.
    if (folder.empty() || g_mkdir_with_parents(own.c_str(), 0700) != 0 || access(folder.c_str(), W_OK) != 0 ||
        access(own.c_str(), W_OK) != 0)
        return failure("Cannot write to '{}': {}", folder.string(), std::strerror(folder.empty() ? ENOENT : errno));
    // Comes last because canonical() needs a path that exists.
    return fs::canonical(folder);
}

} // namespace

Result<std::unique_ptr<DesktopHost>> DesktopHost::open(Options options, host::LoBridgeFunctions& log) {
    const auto documents = prepareDocuments(options.documents);
    if (!documents)
        return failure(documents);
    // Replaced before the constructor runs, because the credentials and every path from ownFile()
    // are built on this spelling.
    options.documents = *documents;
    if (std::error_code missing; !fs::is_directory(options.resources, missing))
        return failure("There are no resources in '{}'", options.resources.string());

    // The window is opened after the folder checks, so a wrong folder is reported without a window
    // appearing first.
    auto window = GlWindow::open(options.screen);
    if (!window)
        return failure(window);
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<DesktopHost>(new DesktopHost(std::move(options), std::move(*window), log));
}

// Members are initialised in the order the class declares them, whatever the order here. options_
// must come first, since ownFile() reads it, loop_ before the services that take its events, and
// position_ before background_, whose gauge asks it for a fix. handOver_ follows everything it
// draws on. A new member has to be declared after those it uses, and destruction then runs the
// other way.
DesktopHost::DesktopHost(Options options, std::unique_ptr<GlWindow> window, host::LoBridgeFunctions& log)
    : options_(std::move(options)), window_(std::move(window)), platform_(options_.resources, options_.caBundle),
      loop_(*window_, platform_.fonts, options_.restored), installationId_(lastingId(ownFile("installation"))),
      analytics_(ownFile("analytics.jsonl"), loop_.sys), credentials_(options_.documents, log, loop_.events),
      opener_(options_.opener, options_.ableToCall, log), push_({.address = options_.pushAddress,
                                                                 .installationId = installationId_,
                                                                 .caBundle = platform_.assets.caBundle(),
                                                                 .openedBy = options_.openedByPush},
                                                                loop_.events),
      position_(options_.position, options_.positionFile.empty() ? ownFile("position.txt") : options_.positionFile),
      background_({.gauges = {[this] { return position_.fix(); }, batteryLevel, volumeLevel},
                   .fenceFile = ownFile("geofences.json"),
                   .caBundle = platform_.assets.caBundle()},
                  loop_.events, log),
      photos_{options_.photos, ownFile("picked.jpg"), options_.restored}, tiles_{options_.tileAddress,
                                                                                 options_.tileAttribution,
                                                                                 ownFile("tiles"),
                                                                                 platform_.assets.caBundle()},
      dialog_(loop_.views), handOver_(makeHandOver(log)) {
    // Set in the body because the callback needs dialog_, which is declared after background_.
    background_.locationMissing = [this](const host::LocationServiceTexts& texts) { askForLocation(texts); };
    // The thread gets its own copy of the tile store, so it does not touch tiles_ while maps use
    // it. The jthread joins when destroyed, so closing the host waits for a trim that is still
    // running.
    tileTrim_ = std::jthread([tiles = tiles_] { tiles.trimCache(kTileCacheCapacity); });
    // A fresh start drops the picture kept by an earlier run, while a restored one leaves it for
    // the app to collect. That there is no such file is no error.
    if (std::error_code ignored; !options_.restored)
        fs::remove(photos_.keptPick, ignored);
}

// Runs while handOver_ is being initialised, so it may use only members declared before that one.
// The factories make a new object at each call, and the caller owns it. They capture `this`,
// except that signOn is copied into its factory because the local is gone once this function
// returns.
host::HandOver DesktopHost::makeHandOver(host::LoBridgeFunctions& log) {
    const SignOnServer signOn{options_.deployment.signOnOrigin, platform_.assets.caBundle(), installationId_};
    return {
        .properties = {.documents_path = options_.documents,
                       .device_id = lastingId(ownFile("device")),
                       .device_model = kDeviceModel,
                       .os_version = kApiLevel},
        .deployment = options_.deployment,
        .events = loop_.events,
        .bridge = log,
        .sys = loop_.sys,
        .fileSystem = platform_.assets,
        .bitmaps = platform_.bitmaps,
        .fonts = platform_.fonts,
        .touch = loop_.touch,
        .keyboard = loop_.keyboard,
        .analytics = analytics_,
        .credentials = credentials_,
        .heapInfo = heap_,
        .intents = opener_,
        .iPhone = backupTags_,
        .push = push_,
        .sensors = sensors_,
        .newAuthenticator = [this, signOn] { return std::make_unique<SignOnForm>(loop_.views, signOn); },
        .newBGService = [this] { return background_.newHandle(); },
        .newCamera = [this] { return std::make_unique<NoCamera>(loop_.events); },
        .newContacts = [this] { return std::make_unique<ContactPicker>(loop_.views, options_.contacts); },
        .newLocationManager = [this] { return std::make_unique<SourceLocationManager>(position_); },
        .newMaps = [this] { return std::make_unique<MapView>(loop_.views, tiles_, position_); },
        .newPhotos = [this] { return std::make_unique<PhotoPicker>(loop_.views, photos_); },
        .newTextViewRender = platform_.textViewRenders(),
        .newTimer = [this] { return std::make_unique<NativeTimer>(loop_.scheduler); },
        .newVibra = [] { return std::make_unique<SdlVibra>(); },
        .newVideoPlayer =
            [this] { return std::make_unique<FfmpegVideoPlayer>(platform_.assets, loop_.sys, loop_.events); },
        .newWebkitRender = platform_.webkitRenders(loop_.events),
        .newWebView = [this] { return std::make_unique<TextWebView>(loop_.views, platform_.assets.caBundle()); },
    };
}

// With documents in "/data", the name "tiles" gives "/data/host/tiles". prepareDocuments() has
// already made the folder.
fs::path DesktopHost::ownFile(const char* name) const {
    return options_.documents / kOwnFolder / name;
}

// A phone would open its location settings, and here the position file is those.
void DesktopHost::askForLocation(const host::LocationServiceTexts& texts) {
    const auto openSettings = [this] {
        // Only a file that cannot be read is replaced, with just the heading line, so a position
        // entered earlier survives. The path may come from the options and be relative, hence
        // absolute() before another program is given it.
        if (!host::readFile(position_.file()))
            host::replaceFile(position_.file(), "latitude,longitude,accuracy\n");
        opener_.open(fs::absolute(position_.file()));
    };
    dialog_.ask({texts.title, texts.message, texts.yes, texts.no, openSettings});
}

} // namespace vosa::desktop
