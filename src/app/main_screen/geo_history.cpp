#include "app/main_screen/geo_history.h"

#include "app/geofence_types.h"
#include "data/data_manager.h"
#include "scene/image.h"
#include "scene/label.h"

namespace vosa::app {
namespace {

constexpr std::size_t kMostRows = 3;
constexpr double kBelowTitle = 85;
constexpr double kRowStep = 150;
constexpr double kMargin = 30;
constexpr double kGap = 15;
constexpr Color kExitColor = rgb(0xFF9B00);
constexpr int kOtherIcon = 5;

int iconNumber(const data::Geofence& fence) {
    return geofenceIconNumber(fence.type.value_or("")).value_or(kOtherIcon);
}

} // namespace

GeoHistory::GeoHistory(std::string identifier, const data::Person& person, double titleBottom)
    : Node(std::move(identifier)) {
    const auto events = data::orEmpty(person.geohistory);
    double y = titleBottom + kBelowTitle;
    for (std::size_t i = 0; i < std::min(events.size(), kMostRows); ++i) {
        const auto& event = events[i];
        if (const auto fence = data::manager().geofences.getGeofence(event->geofenceId);
            fence && event->transitionTime) {
            addRow(i + 1, *event, *fence, y);
            y += kRowStep;
        }
    }
}

void GeoHistory::addRow(std::size_t number, const data::GeofenceEvent& event, const data::Geofence& fence, double y) {
    const bool isExit = event.transitionType == "exit";
    const char* transition = isExit ? "exit" : "entry";
    const auto row = add<scene::Node>(fmt::format("history {}", number));
    row->position.y = y;

    const auto icon = row->add<scene::Image>(fmt::format("geofences/{}_{}.png", iconNumber(fence), transition));
    icon->setScale(1.75);
    icon->setLeft(screenLeft() + kMargin);
    const auto arrow = row->add<scene::Image>(fmt::format("geofences/{}_arrow.png", transition));
    arrow->setLeft(icon->right() + kGap);
    const auto time = row->add<scene::Label>(formatLocalTime(*event.transitionTime, "%H:%M"), 52,
                                             fonts().helvetica_regular, isExit ? kExitColor : kGreen);
    time->setLeft(arrow->right() + kGap);
    time->position.y = 4;
}

} // namespace vosa::app
