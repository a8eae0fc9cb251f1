#pragma once

#include "content/ads/ad_item.h"
#include "scene/fbo_object.h"

#include <array>

namespace vosa::scene {
class Image;
}
namespace vosa::widgets {
class Button;
}

namespace vosa::content {

// Shows one ad as a full-screen page: its splash picture while its package starts, then the package's scene, with a
// close button that shows up after a while. The page's host activates it to start the ad and deactivates it to stop
// it; the close button asks the host to close the page. While an ad runs, the trail of each gesture on it is logged.
//
// At rest and unmoved it draws its content directly; moved or zoomed, through its texture. App thread only.
class AdPlayer final : public scene::FboObject {
public:
    // x and y from the player's centre, and the milliseconds since the ad started.
    using TrailPoint = std::array<std::int64_t, 3>;

    static constexpr Milliseconds kStartDelay = 500ms;
    static constexpr Milliseconds kSplashFade = 250ms;
    static constexpr Milliseconds kButtonDelay = 2000ms;
    static constexpr Milliseconds kButtonFade = 500ms;
    static constexpr Milliseconds kSampleTime = 100ms;
    static constexpr std::size_t kLongestTrail = 54; // the press, the drag samples and the release

    // The ad's package and splash picture are in the documents folder already.
    AdPlayer(AdItem json, Callback<void()> closead);

    scene::Node& ad() const { return *ad_; }
    scene::Image& splash() const { return *splash_; }
    widgets::Button& backbutton() const { return *backbutton_; }

    const AdItem json;
    Timestamp heatmapstart;
    std::vector<TrailPoint> pointerjson;      // of the current gesture
    std::optional<Point> currentpointerdrag;  // the latest drag that is not in the trail yet
    std::optional<Timestamp> pointercaptured; // when the trail last grew, during a gesture

private:
    void start();
    void runAd();
    void closeAd();
    void stopAd();
    void hideAd(Callback<void()> hidden);
    void fadeSplash(double alpha, Callback<void()> completed = {});
    void emptyAdPlace();

    void followBypass();
    // Whether a sample waits for its interval since the last, or is taken now, as at the release.
    enum class Sampling { inTime, now };
    void sample(Sampling when);
    void pressed(Point point);
    void dragged(Point point);
    void released(Point point); // NOLINT(bugprone-virtual-near-miss): a touch handler, no layer's release
    TrailPoint trailPoint(Point point) const;

    std::shared_ptr<scene::Node> ad_;
    std::shared_ptr<scene::Image> splash_;
    std::shared_ptr<widgets::Button> backbutton_;
    Callback<void()> closead_;
};

} // namespace vosa::content
