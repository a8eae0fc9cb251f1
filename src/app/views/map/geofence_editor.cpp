/*
 * Leads one edit of a geofence from the gesture that starts it to saving, removing or backing out.
 * createAt and editMarker both go through begin and openOverSnapshot to showEditting, nextStep
 * walks the header through its sections, and the ways out meet in finish. pin_ is set during the
 * whole edit, but edittingStep_ leaves none only when the form is shown, and until then the
 * buttons do nothing. The faces are borrowed from the map, so their state is noted on opening and
 * put back at the end.
 */
#include "app/views/map/geofence_editor.h"

#include "data/data_manager.h"
#include "data/records/field.h"

namespace vosa::app {
namespace {

// How long the live map shows a change before its snapshot is taken.
constexpr Duration kShowNewPin = 500ms;
constexpr Duration kShowTappedPin = 100ms;
constexpr Duration kShowNewIcon = 200ms;

constexpr Duration kClosingTime = 200ms;

// Works on its own copy and keeps the order: from a, b, c and a test that fails b it gives a, c.
template <class Test>
std::vector<Id> those(std::vector<Id> ids, Test test) {
    std::erase_if(ids, std::not_fn(test));
    return ids;
}

} // namespace

GeofenceEditor::GeofenceEditor(NativeMap& map, Pins& pins, MapHeader& header)
    : Node("geofence editor"), map_(map), pins_(pins), header_(header), buttons_(add<EditorButtons>()) {
    buttons_->nextStep->click = guarded([this] { nextStep(); });
    buttons_->cancelEdit->click = guarded([this] { cancelEdit(); });
    buttons_->removeEdit->click = guarded([this] { removeEdit(); });
    header_.icons->typeChosen = guarded([this](std::string_view type) { changeIcon(type); });
    header_.naming->input->posttyped = guarded([this] { nameTyped(); });
    header_.naming->submit->click = guarded([this] { submit(header_.naming->action()); });
}

// Opening

void GeofenceEditor::createAt(host::LatLng position) {
    if (isEditing())
        return;
    begin(pins_.addNewGeofence(position));
    openOverSnapshot(host::isIos() ? 0ms : kShowNewPin);
}

void GeofenceEditor::editMarker(const std::string& markerId) {
    const auto pin = pins_.findGeofence(markerId);
    if (isEditing() || !pin)
        return;
    // Makes showEditting offer removal, and changes what cancelling means on iOS. finish clears
    // it.
    edittingMarker_ = true;
    begin(pin);
    map_.showView();
    openOverSnapshot(host::isIos() ? 0ms : kShowTappedPin);
}

void GeofenceEditor::begin(Ref<GeofencePin> pin) {
    pin_ = std::move(pin);
    pin_->inEditor = true;
    map_.setLocation(pin_->position());
}

// The iOS form does not wait for the snapshot: the host's view covers the editor until it has come.
void GeofenceEditor::openOverSnapshot(Duration delay) {
    const auto open = [this] {
        if (!host::isIos())
            return map_.render(guarded([this] { showEditting(); }));
        showEditting();
        map_.render();
    };
    // A later call replaces one that still waits: of two icons chosen within 200 ms, only the
    // second leads to a snapshot. It also drops the stopFrames that finish has left pending when a
    // new edit begins right after the last.
    anim.stop();
    if (delay == Duration::zero())
        open();
    else
        anim.after(delay, open);
}

void GeofenceEditor::showEditting() {
    map_.startFrames();
    buttons_->appear(edittingMarker_ ? EditorButtons::Removal::offered : EditorButtons::Removal::notOffered);
    if (edittingStep_ != Step::none)
        return; // back from showing a new icon, with all that was chosen before

    edittingStep_ = Step::members;
    buttons_->setTitle(translations().map.choose_family);
    // Noted before the fence's own devices are put on the faces, since finish gives this choice
    // back to the map.
    beforeEditting_ = header_.users->getActiveDevices();
    header_.users->mayAllBeOff = true;

    const data::Geofence& fence = pin_->data;
    // A fence without devices leaves the faces as the map had them, because an empty list changes
    // nothing.
    header_.users->setActiveDevices(data::orEmpty(fence.deviceIds));
    if (fence.name) {
        header_.naming->setAction(Action::save);
        header_.naming->input->newText(*fence.name);
        // preset does not call typeChosen, so this does not lead into changeIcon.
        header_.icons->preset(fence.type.value_or(""));
    }
}

// The steps

bool GeofenceEditor::takesClicks() const {
    return edittingStep_ != Step::none && !(host::isIos() && header_.naming->input->isTyping);
}

void GeofenceEditor::nextStep() {
    if (!takesClicks())
        return;
    // A step is left only when it is complete: the icon has to be chosen and the name filled in.
    // The members have no such condition, as submit deals with an empty choice.
    if (edittingStep_ == Step::members)
        goTo(Step::icon);
    else if (edittingStep_ == Step::icon && header_.icons->hasChoice())
        goTo(Step::name);
    else if (edittingStep_ == Step::name && !header_.naming->name().empty())
        submit(Action::save);
}

void GeofenceEditor::goTo(Step step) {
    edittingStep_ = step;
    // The map's frames run for the length of the slide and stop when the section has arrived.
    map_.startFrames();
    const auto arrived = guarded([this] { map_.stopFrames(); });
    if (step == Step::icon) {
        buttons_->setTitle(translations().map.choose_icon);
        header_.slideTo(*header_.icons, arrived);
    } else {
        buttons_->setTitle(translations().map.choose_name);
        buttons_->nextStep->newText(translations().ok);
        header_.slideTo(*header_.naming, arrived);
    }
}

void GeofenceEditor::changeIcon(std::string_view type) {
    pin_->data.type = type;
    pins_.redraw(*pin_);
    // With a name already there, the icon completes the fence, so backing out from now on saves
    // it.
    if (!header_.naming->name().empty())
        header_.naming->setAction(Action::save);
    // The new icon can only be seen on the live map, so that is shown for 200 ms and then rendered
    // again. showEditting runs once more on the way, and keeps the step.
    map_.showView();
    map_.startFrames();
    openOverSnapshot(kShowNewIcon);
}

void GeofenceEditor::nameTyped() {
    // finish clears pin_ before it empties the field, so a report set off by that has no pin to
    // write to.
    if (!pin_)
        return;
    const std::string name = header_.naming->name();
    pin_->data.name = name.empty() ? std::nullopt : Maybe<std::string>(name);
    // Save needs both the name and the icon. Deleting the last letter turns the action back to
    // remove.
    header_.naming->setAction(!name.empty() && header_.icons->hasChoice() ? Action::save : Action::remove);
}

// The ways out

void GeofenceEditor::cancelEdit() {
    if (!takesClicks())
        return;
    // On iOS, cancelling the edit of a tapped pin asks to save even if the name or the icon is
    // lacking. With no face on, leave still undoes the changes instead.
    leave(host::isIos() && edittingMarker_ ? Action::save : header_.naming->action());
    report("Cancel geofence edit");
}

void GeofenceEditor::removeEdit() {
    if (!takesClicks())
        return;
    remove();
    report("Remove geofence");
}

void GeofenceEditor::mapTapped() {
    // In the name step a tap on the map does nothing, and on iOS the same goes for the members
    // step.
    if (edittingStep_ == Step::icon || (edittingStep_ == Step::members && !host::isIos()))
        leave(header_.naming->action());
}

// Backing out saves a geofence that is complete, but never deletes one that the gateway has.
void GeofenceEditor::leave(Action action) {
    // submit would remove the fence in either of these cases. If it has an id, the pin is redrawn
    // from the store instead and nothing is sent; a new one goes on to submit and is removed.
    const bool wouldRemove = action == Action::remove || header_.users->getActiveDevices().empty();
    if (!wouldRemove || !pin_->data.id)
        return submit(action);
    pins_.redrawFromStore(*pin_);
    finish();
}

void GeofenceEditor::submit(Action action) {
    if (edittingStep_ == Step::none)
        return;
    if (action == Action::remove)
        return remove();
    // A fence that applies to nobody is not kept: saving with no active device removes it.
    if (!header_.users->getActiveDevices().empty())
        return save();
    report("Remove geofence");
    remove();
}

void GeofenceEditor::save() {
    pins_.redraw(*pin_);
    if (pin_->data.id) {
        report("Update existing geofence");
        sendChanges();
    } else {
        sendNew();
        report("Add new geofence");
    }
    // Comes after the sending, which still reads pin_ and the faces that this resets.
    finish();
}

void GeofenceEditor::sendNew() {
    pin_->data.deviceIds = header_.users->getActiveDevices();
    data::manager().geofences.create(pin_->data,
                                     guarded([this, sent = std::weak_ptr(pin_)](const Ref<data::Geofence>& stored) {
                                         // The answer may come long after the edit. The weak
                                         // pointer does not keep a removed pin alive for it, and
                                         // an answer without an id is not adopted.
                                         if (const auto pin = sent.lock(); pin && stored && stored->id)
                                             pins_.adopt(*pin, *stored);
                                     }));
}

void GeofenceEditor::sendChanges() {
    data::Geofence& fence = pin_->data;
    const std::vector<Id> before = data::ensure(fence.deviceIds);
    std::vector<Id> after = header_.users->getActiveDevices();

    // Those who have no face here could not be chosen, and so stay.
    std::ranges::copy(those(before, [this](const Id& id) { return !header_.users->hasFaceFor(id); }),
                      std::back_inserter(after));
    // Say the fence had a, b and x, where x has no face here, and now b and c are on. Then after
    // is b, c, x, added is c, and a is removed.
    const auto added = those(after, [&](const Id& id) { return !data::holds(before, id); });

    data::Geofences& geofences = data::manager().geofences;
    geofences.removeDevices(fence, those(before, [&](const Id& id) { return !data::holds(after, id); }));
    geofences.addDevices(fence, added);
    fence.deviceIds = after;

    // The extra entry, with the added devices only, goes into a copy and so does not stay in the
    // pin's data.
    data::Geofence update = fence;
    update.extra["device"] = data::jsonText(data::encode(added));
    geofences.update(update);
}

void GeofenceEditor::remove() {
    const std::vector<Id> chosen = header_.users->getActiveDevices();
    // Removal goes by devices: those whose faces are on or, if there are none, all that the fence
    // has.
    data::manager().geofences.removeDevices(pin_->data, chosen.empty() ? data::ensure(pin_->data.deviceIds) : chosen);
    pins_.remove(*pin_);
    finish();
}

void GeofenceEditor::finish() {
    // pin_ is null before the resets below, so whatever they set off finds no edit going on.
    std::exchange(pin_, nullptr)->inEditor = false;
    edittingStep_ = Step::none;
    edittingMarker_ = false;

    header_.naming->input->endTyping();
    header_.naming->input->newText("");
    // Without a name and an icon the action has to be remove, so that backing out of a fresh pin
    // drops it.
    header_.naming->setAction(Action::remove);
    header_.icons->preset("");
    header_.users->mayAllBeOff = false;
    header_.users->setActiveDevices(beforeEditting_);
    header_.backToFaces();
    buttons_->disappear();

    map_.showView();
    map_.startFrames();
    // Drops a snapshot that still waits after a change of icon, since showEditting would then run
    // without a pin.
    anim.stop();
    anim.after(kClosingTime, [this] { map_.stopFrames(); });
}

} // namespace vosa::app
