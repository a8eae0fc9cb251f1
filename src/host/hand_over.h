#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vosa::host {

class AnalyticsFunctions;
class Authenticator;
class BGService;
class BitmapFunctions;
class Camera;
class Contacts;
class CredentialStorage;
class EventQueue;
class FileSystemFunctions;
class FontFunctions;
class GlobalTouchFunctions;
class HeapInfo;
class iPhoneFunctions;
class KeyboardFunctions;
class LoBridgeFunctions;
class LocationManager;
class Maps;
class Photos;
class PushNotificationsFunctions;
class SensorFunctions;
class SysFunctions;
class TextViewRender;
class Timer;
class URLManagerFunctions;
class Vibra;
class VideoPlayer;
class WebkitRender;
class WebView;

enum class Environment { development, staging, live };

// The platforms that the app has forms for.
enum class OsName { android, ios };

struct Properties {
    std::string documents_path;
    std::string device_id;
    std::string device_model;
    std::string os_version; // the API level
    OsName os_name = OsName::android;
};

// What differs between deployments. An empty address stands for the environment's own.
struct Deployment {
    Environment environment = Environment::development;
    std::string gatewayOrigin;
    std::string signOnOrigin;
    std::string feedbackUrl;
    std::string trackerId;
    std::string adFeedOrigin;   // of the service that publishes the app's ads
    std::string adAppKey;       // by which that service knows the app: 32 hexadecimal digits
    std::string webViewAddress; // what the trial of the web view opens
    std::string trustStore;     // a CA file for the iOS form, in place of the system's
};

// Makes one of the host's objects for a caller that then owns it. Gives null when the device has none.
template <class T>
using Factory = std::function<std::unique_ptr<T>()>;

// All that a host gives the app. The host outlives the app, calls it on one thread only, the app thread, and never from
// inside one of these functions.
struct HandOver {
    Properties properties;
    Deployment deployment;
    EventQueue& events;

    LoBridgeFunctions& bridge;
    SysFunctions& sys;
    FileSystemFunctions& fileSystem;
    BitmapFunctions& bitmaps;
    FontFunctions& fonts;
    GlobalTouchFunctions& touch;
    KeyboardFunctions& keyboard;

    AnalyticsFunctions& analytics;
    CredentialStorage& credentials;
    HeapInfo& heapInfo;
    URLManagerFunctions& intents;
    iPhoneFunctions& iPhone;
    PushNotificationsFunctions& push;
    SensorFunctions& sensors;

    Factory<Authenticator> newAuthenticator;
    Factory<BGService> newBGService;
    Factory<Camera> newCamera;
    Factory<Contacts> newContacts;
    Factory<LocationManager> newLocationManager;
    Factory<Maps> newMaps;
    Factory<Photos> newPhotos;
    Factory<TextViewRender> newTextViewRender;
    Factory<Timer> newTimer;
    Factory<Vibra> newVibra;
    Factory<VideoPlayer> newVideoPlayer;
    Factory<WebkitRender> newWebkitRender;
    Factory<WebView> newWebView;
};

} // namespace vosa::host
