/*
 * Runs the writing of an event as a small state machine: idle, open once typing starts, closing
 * while everything goes back, then idle again. The field holds the text while draft_ holds the two
 * times, and they are joined when the button saves. item_ is the event being changed, or null for
 * a new one. Callbacks can arrive late, after a movement or an animation, so the handlers check
 * the state before they act. gateTouches works out afresh what may be touched and has to follow
 * each change it depends on.
 */
#include "app/views/activities/event_editor.h"

#include "app/views/activities/bar_fields.h"
#include "scene/rectangle.h"
#include "scene/scene.h"

namespace vosa::app::activities {
namespace {

using Icon = AddBar::Icon;

constexpr std::size_t kTextLimit = 250;
constexpr double kExtraPad = 35; // keeps the text clear of the button
constexpr double kDimness = 0.6;

constexpr Duration kFadeDelay = 10ms;
constexpr Duration kDimTime = 250ms;
constexpr Duration kBoxInTime = 300ms;
constexpr Duration kBoxOutTime = 150ms;
constexpr Duration kLingerAfterStart = 300ms;

double raisedY() {
    return host::isIos() ? 0 : AddBar::usualRaisedY();
}

// Stops what is running first, so that a fade-out begun during a fade-in does not compete with it
// and starts from the opacity reached.
void fade(scene::Node& node, double opacity, scene::Animation animation) {
    node.anim.stop();
    node.anim.animate({to(node.alpha, opacity)}, std::move(animation));
}

} // namespace

EventEditor::EventEditor() : Node("event editor"), black_(add<Node>("black")) {
    const auto veil = black_->add<scene::Rectangle>();
    veil->alpha = kDimness;
    veil->blend = true;
    black_->alpha = 0;
    black_->visible = false;

    buildAddBar();
    buildEditBox();
    calendarBox_ = add<PickerBox>();
    postActivate = [this] { gateTouches(); };
    gateTouches();
}

void EventEditor::buildAddBar() {
    addbar_ = add<AddBar>(AddBar::Look{.raisedY = raisedY()});
    addInput_ = addbar_->addField(makeParagraphField(
        {.placeholder = translations().events.add_reminder, .textLimit = kTextLimit, .extraPad = kExtraPad}));

    addInput_->typingStarted = guarded([this] { typingStarted(); });
    addInput_->typed = guarded([this](const host::KeyEvent& key) { typed(hasTextAfter(addInput_->string, key)); });
    // If the typing ends during the rise, the handling waits for the bar to be still.
    addInput_->typingEnded = guarded([this] { addbar_->whenStill(guarded([this] { typingEnded(); })); });
    addbar_->button->click = guarded([this] { buttonTapped(); });
}

void EventEditor::buildEditBox() {
    const auto& texts = translations().events;
    edit_ = add<Node>("edit", Size{screenWidth(), 2 * TimeRow::kHeight});
    // The box's lower edge meets the upper edge of the raised bar. Inside the box, 0 is the
    // middle, so the start's row fills the upper half and the reminder's the lower.
    edit_->setBottom(raisedY() - AddBar::kHeight / 2);
    edit_->alpha = 0;
    edit_->visible = false;

    reminder_ = edit_->add<TimeRow>("reminder", texts.reminder, texts.remindertime, TimeRow::Switch::yes);
    reminder_->setTop(0);
    reminder_->click = guarded([this] { toggleReminder(); });
    dateButton_ = edit_->add<TimeRow>("dateButton", texts.event, texts.dateandtime, TimeRow::Switch::no);
    dateButton_->setBottom(0);
    dateButton_->click = guarded([this] { chooseStart(); });
}

// Ignored unless the editor is at rest. The draft and the text must be in place before the typing
// starts, because typingStarted picks the icon and shows the rows by them.
void EventEditor::edit(const Ref<EventItem>& event) {
    if (state_ != State::idle)
        return;
    item_ = event;
    draft_ = draftOf(*event);
    addInput_->newText(draft_.text);
    showTimes();
    addInput_->toggleTyping();
}

void EventEditor::cancel() {
    if (state_ != State::open)
        return;
    calendarBox_->dismiss();
    close();
}

// The typing

void EventEditor::typingStarted() {
    if (state_ != State::idle)
        return;
    state_ = State::open;
    showIcon(!addInput_->string.empty());
    black_->visible = true;
    fade(*black_, 1, {.time = kDimTime, .ease = inOutQuad, .start = kFadeDelay});
    // typed does nothing while the bar moves, so text that was there before or came during the
    // rise is taken into account here.
    addbar_->rise(guarded([this] {
        gateTouches();
        typed(!addInput_->string.empty());
    }));
    gateTouches();
    opened();
}

void EventEditor::typed(bool hasText) {
    if (state_ != State::open || addbar_->isMoving())
        return;
    showIcon(hasText);
    // The rows appear with the first text and then stay, even if the text is deleted again, until
    // the editor closes.
    if (!hasText || edit_->visible)
        return;
    edit_->visible = true;
    fade(*edit_, 1, {.time = kBoxInTime, .ease = scene::outCubic, .start = kFadeDelay, .onComplete = guarded([this] {
                                                                                           gateTouches();
                                                                                       })});
}

// An empty text closes the editor, and a text without a start brings up the picker for it. With
// both present it stays open, and the button does the saving.
void EventEditor::typingEnded() {
    if (state_ != State::open)
        return;
    if (addInput_->string.empty())
        close();
    else if (!draft_.start)
        chooseStart();
}

void EventEditor::buttonTapped() {
    scene::stealPointers(*addbar_->button);
    if (state_ == State::idle)
        return addInput_->toggleTyping();

    // Saves under the same condition that shows the ok icon, a text and a start; otherwise the tap
    // just closes. The state is checked again because the editor may have closed during the wait.
    addbar_->whenStill(guarded([this] {
        if (state_ != State::open)
            return;
        draft_.text = addInput_->string;
        if (!draft_.text.empty() && draft_.start)
            saved(draft_, item_);
        close();
    }));
}

void EventEditor::showIcon(bool hasText) {
    addbar_->showIcon(hasText && draft_.start ? Icon::ok : Icon::cancel);
}

// The two times

void EventEditor::chooseStart() {
    openPicker(translations().events.event, draft_.start, kLingerAfterStart, &EventDraft::start);
}

// A reminder that is set is removed by the tap. If there is none, the picker opens at the event's
// start, so for an event at 18:00 it begins at 18:00.
void EventEditor::toggleReminder() {
    if (!draft_.reminder)
        return openPicker(translations().events.reminder, draft_.start, {}, &EventDraft::reminder);
    draft_.reminder.reset();
    showTimes();
}

// The member pointer says which of the draft's two times the picker writes, so one set of handlers
// serves both rows.
void EventEditor::openPicker(const std::string& caption, Maybe<Timestamp> preselected, Duration linger,
                             Maybe<Timestamp> EventDraft::*time) {
    const auto chosen = [this, time](Timestamp value) {
        draft_.*time = value;
        showTimes();
        showIcon(!addInput_->string.empty());
    };
    const auto gone = [this] {
        addInput_->isTyping = true; // the keyboard is back, also if the enter key had sent it away
        gateTouches();
    };
    calendarBox_->open({.caption = caption,
                        .preselected = preselected,
                        .linger = linger,
                        .chosen = guarded(chosen),
                        .gone = guarded(gone)});
    gateTouches();
}

void EventEditor::showTimes() {
    dateButton_->showTime(draft_.start);
    reminder_->showTime(draft_.reminder);
    addInput_->eventsDatePick = draft_.start.has_value();
}

// The way back

void EventEditor::close() {
    // Set before endTyping, so that a typingEnded caused by it finds the editor no longer open and
    // does not bring up the picker.
    state_ = State::closing;
    addInput_->endTyping(widgets::TextField::Keyboard::keep);
    addInput_->newText("");
    addbar_->showIcon(Icon::plus);
    gateTouches();
    // The editor is still closing here, so a call to edit from this callback is ignored.
    closed();

    // The last step: the event and draft are dropped only when the bar is down, and from then on
    // edit works again.
    const auto atRest = guarded([this] {
        state_ = State::idle;
        item_ = nullptr;
        draft_ = {};
        showTimes();
        gateTouches();
    });
    // The keyboard was kept through the fade and goes now, together with the bar. The fade runs
    // even if the rows were never shown, so this step is reached then too.
    const auto boxGone = guarded([this, atRest] {
        edit_->visible = false;
        host::keyboard().hide();
        addbar_->fall(atRest);
    });
    black_->hide(kDimTime);
    fade(*edit_, 0, {.time = kBoxOutTime, .ease = scene::outCubic, .onComplete = boxGone});
}

// The rows take touches only at full opacity, so a tap at 0.5 during a fade does nothing. While
// the picker is open, the bar and rows are both shut off.
void EventEditor::gateTouches() {
    const bool picking = calendarBox_->isOpen();
    addbar_->active = !picking;
    addInput_->active = state_ != State::closing && !addbar_->isMoving();
    edit_->active = state_ == State::open && !picking && edit_->alpha == 1;
}

} // namespace vosa::app::activities
