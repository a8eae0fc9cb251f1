#include "app/views/activities/event_row.h"

#include "app/views/activities/calendar.h"
#include "app/views/activities/parts.h"
#include "app/views/common/sliding_row.h"
#include "base/strings.h"
#include "data/data_manager.h"
#include "widgets/controls/button.h"

#include <cmath>

namespace vosa::app::activities {
namespace {

constexpr double kTextSize = 20;
constexpr double kRoomAroundText = 115;
constexpr double kDateSize = 24;
constexpr double kDateGap = 25;
constexpr double kPastAlpha = 0.4;

constexpr double kBoxWidth = 200;
constexpr double kActionX = 40;

double textWidth() {
    return screenWidth() - 2 * kEdgeMargin;
}

double rowHeight(const EventItem& event) {
    const double width = host::measureText(event.content.value_or(""), fonts().helvetica_light, kTextSize).width;
    return (std::ceil(width / textWidth()) + 0.5) * kTextSize + kRoomAroundText;
}

std::string dateText(Timestamp start) {
    const Date date = dateOf(start);
    const std::string& month = translations().calendar.months[static_cast<std::size_t>(date.month.month - 1)];
    return fmt::format("{:02}. {} / {}", date.day, asciiLower(month), formatLocalTime(start, "%H:%M"));
}

bool isOwn(const EventItem& event) {
    const data::People& people = data::manager().people;
    const auto creator = people.getUser(event.createdBy);
    return creator && data::same(creator->id, people.myId());
}

} // namespace

EventRow::EventRow(Ref<EventItem> event)
    : Node("event row", {screenWidth(), rowHeight(*event)}), event(std::move(event)) {}

void EventRow::load_content() {
    loaded = true;
    const auto content = add(isOwn(*event) ? makeOwnFace() : make<Node>("swipeable", Size(size)));
    content->alpha = startOf(*event) < host::timestamp() ? kPastAlpha : 1;
    addBand(*content, kRowBand);
    addShadow(*this);
    addSwipeHint(*content);

    const auto face = addFace(*content, event->createdBy);
    face->setTop(-height() / 2 + kFaceMargin);
    if (event->startDate) {
        const auto date =
            content->add<scene::Label>(dateText(*event->startDate), kDateSize, fonts().helvetica_light, kWhite);
        date->setLeft(face->right() + kDateGap);
        date->position.y = face->y();
    }

    const auto bell = content->add<scene::Image>(reminderOf(*event) ? "paw/reminder_on.png" : "paw/reminder_off.png");
    bell->identifier = reminderOf(*event) ? "bell_on" : "bell_off";
    bell->setRight(screenRight() - kEdgeMargin);

    content
        ->add(createText(escapeRichText(event->content.value_or("")),
                         {.width = textWidth(), .fontsize = kTextSize, .font = fonts().helvetica_light}))
        ->setTop(face->bottom() + kFaceMargin);
}

void EventRow::unload_content() {
    loaded = false;
    detachChildren();
}

void EventRow::refresh() {
    if (!loaded)
        return;
    unload_content();
    load_content();
}

std::shared_ptr<scene::Node> EventRow::makeOwnFace() {
    const auto face = make<SlidingRow>(SlidingRow::Options{
        .height = height(), .boxWidth = kBoxWidth, .extraWidth = kBoxWidth, .follow = SlidingRow::Follow::slipping});
    addBand(*face->box, kActionBand);
    addAction(*face->box, "edit event", "paw/reminder_edit.png", -kActionX, &EventRow::editTapped);
    addAction(*face->box, "delete event", "icons/del.png", kActionX, &EventRow::deleteTapped);
    return face;
}

void EventRow::addAction(Node& box, const char* name, const char* icon, double x, Callback<void()> EventRow::*tapped) {
    const auto button = box.add<widgets::Button>(icon);
    button->identifier = name;
    button->position.x = x;
    button->click = guarded([this, tapped] { (this->*tapped)(); });
}

} // namespace vosa::app::activities
