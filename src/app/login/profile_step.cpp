/*
 * Runs the profile form, the registration of the phone and the wait for proof side by side with a
 * poll of the user's devices. An attempt goes from showSmsConfirm through initRegister and
 * deviceAdded to awaitProof, which leaves the pending request in usershipData_ for the poll to
 * check. The step succeeds only through bind, once a listed device belongs to the user, or through
 * the confirm button if the record already has a bound device. Requests can be answered late, so
 * callbacks of an attempt compare their number with attempt_ before they touch the dialog.
 */
#include "app/login/profile_step.h"

#include "app/hints.h"
#include "app/views/common/header_bar.h"
#include "app/views/common/round_button.h"
#include "data/data_manager.h"
#include "host/intent_manager.h"
#include "scene/label.h"
#include "scene/scene.h"

namespace vosa::app {
namespace {

using data::Person;
using Kind = ConfirmationDialog::Kind;

constexpr std::string_view kView = "setup.profile";
constexpr std::size_t kShortestPhone = 4;
constexpr Duration kPollInterval = 2s;
constexpr Duration kFirstPollOfAttempt = 3s;
constexpr Duration kDialogFade = 500ms;
constexpr Duration kErrorFade = 300ms;
constexpr Duration kCountdownGrace = 500ms;
// A day in seconds, the unit in which callAuthTimeout is given.
constexpr double kLongestCountdown = 24 * 60 * 60;

// Without a stored record, edits go to one that nothing keeps.
Ref<Person> ownRecord() {
    const auto own = data::manager().people.getMe();
    return own ? own : std::make_shared<Person>();
}

void store(const Ref<Person>& own, data::Save save = data::Save::later) {
    if (own->id)
        data::manager().people.updateUser(own, save);
}

enum class Which { unbound, any };

// With unbound, a device whose userId is the user's own id is spared; with any, it goes too.
// deleteDevice is given the whole record, so the device is cleared from it only afterwards.
void deleteOwnDevice(Which which) {
    const auto own = ownRecord();
    if (!own->device || (which == Which::unbound && data::same(own->device->userId, own->id)))
        return;
    data::manager().people.deleteDevice(own);
    own->device = nullptr;
    store(own);
}

} // namespace

ProfileStep::ProfileStep() : Step("Profile"), poller_(add<scene::Node>("poller")), form_(add<scene::Node>("content")) {
    analytics().sendAppView(kView);
    buildForm();
    add<HeaderBar>(make<scene::Label>(translations().profile.my_profile, 28, fonts().helvetica_light, kWhite));

    // Remembers which row was pressed, because the end of typing in the phone field has to know
    // whether the user went over to the name.
    relativePress = [this](Point point) {
        changeName_ = point.y > nameField_->top() && point.y < nameField_->bottom();
    };
    step = [this] { watchCountdown(); };
    // The poll starts with the step and not with an attempt, so a device that is bound already
    // ends the step without one.
    pollForUser();
}

void ProfileStep::arrived() {
    add(makeHint(translations().hints.profile, 22));
}

bool ProfileStep::backInit() {
    // smsConfirm_ can still hold a dialog that has faded out, so a pointer that is set does not
    // prove that there is something to cancel.
    if (!smsConfirm_ || !smsConfirm_->visible || smsConfirm_->alpha <= 0.9)
        return false;
    // Runs whichever handler the dialog was given: cancel for an attempt, or plain dismissal for
    // an error.
    smsConfirm_->cancel->click({});
    return true;
}

// The form

void ProfileStep::buildForm() {
    const Translations& texts = translations();
    nameField_ = form_->add<ProfileRow>("name", texts.profile.enter_name);
    phoneField_ = form_->add<ProfileRow>("phone", texts.profile.enter_number);
    phoneField_->input->keyType = host::KeyboardType::numeric;
    phoneSubmit_ = phoneField_->add<widgets::Button>("paw/okbtn.png");
    phoneSubmit_->setScale(0.5);
    phoneSubmit_->setRight(screenRight() - 25);
    phoneSubmit_->click = guarded([this] { submitClicked(); });
    extraInfo_ = form_->add(createText(texts.profile.profile_sub, {.width = 400, .font = fonts().helvetica_light}));

    const auto confirm = form_->add(makeRoundButton(texts.confirm, kGreen, 120));
    confirm->setBottom(screenBottom() - 50);
    confirm->click = guarded([this] { confirmClicked(); });

    const auto own = ownRecord();
    nameField_->input->newText(own->name.value_or(""));
    phoneField_->input->newText(own->phone.value_or(""));
    const auto bothFilled = [this] {
        return !nameField_->input->string.empty() && !phoneField_->input->string.empty();
    };
    // The texts were put in before textChange was attached, so the first state is set by hand.
    phoneSubmit_->visible = bothFilled();
    for (const auto& row : {nameField_, phoneField_}) {
        row->lightPencil(bothFilled());
        row->input->textChange = guarded([this, bothFilled] { phoneSubmit_->visible = bothFilled(); });
        row->input->sizeChange = guarded([this] { stackRows(); });
    }
    nameField_->typingEnded = guarded([this] { storeName(); });
    // A press on the name's row, or an empty phone field, saves the name and leaves the stored
    // number as it was.
    phoneField_->typingEnded =
        guarded([this] { changeName_ || phoneField_->input->string.empty() ? storeName() : storePhone(); });
    stackRows();
}

void ProfileStep::stackRows() {
    // The inner call places the name and gives its bottom edge, which becomes the top of the
    // phone's row. With both rows 90 high, the extra text starts 90 + 90 + 40 = 220 below the
    // header.
    extraInfo_->setTop(phoneField_->placeAt(nameField_->placeAt(screenTop() + HeaderBar::kHeight)) + 40);
}

void ProfileStep::storeName() {
    const auto own = ownRecord();
    own->name = nameField_->input->string;
    store(own);
    data::manager().session.updateMe();
}

void ProfileStep::storePhone() {
    const auto own = ownRecord();
    own->phone = phoneField_->input->string;
    // Saved at once, unlike the name, which goes with the default of a later save.
    store(own, data::Save::now);
}

void ProfileStep::confirmClicked() {
    if (host::isIos() && phoneField_->input->isTyping)
        return;
    // A user with a bound device has nothing left to prove and moves on; otherwise an attempt
    // starts if the number has at least 4 characters, and a shorter one does nothing.
    if (ownRecord()->hasBoundDevice()) {
        nextStep();
        slideOut();
    } else if (phoneField_->input->string.size() >= kShortestPhone) {
        showSmsConfirm();
    }
}

void ProfileStep::submitClicked() {
    scene::stealPointers(*phoneSubmit_);
    host::keyboard().hide();
    storePhone();
    showSmsConfirm();
}

// An attempt

void ProfileStep::showSmsConfirm() {
    if (phoneField_->input->isTyping)
        phoneField_->input->endTyping();
    const auto own = ownRecord();
    // An empty field does not wipe what the record holds. The record is filled in before
    // initRegister, which registers from it and not from the fields.
    if (!nameField_->input->string.empty())
        own->name = nameField_->input->string;
    if (!phoneField_->input->string.empty())
        own->phone = phoneField_->input->string;
    store(own);

    openDialog(Kind::attempt);
    smsConfirm_->cancel->click = guarded([this] { cancel(); });
    smsConfirm_->alpha = 0;
    smsConfirm_->anim.animate({to(smsConfirm_->alpha, 1)}, {.time = kDialogFade, .ease = inOutQuad});
    initRegister();
}

// Puts a new dialog in place of the last one and takes the form out of use. The caller must still
// set the click of cancel. The countdown is reset here, or a deadline of the previous attempt
// could close the new dialog.
void ProfileStep::openDialog(Kind kind) {
    if (smsConfirm_)
        smsConfirm_->removeSelf();
    smsConfirm_ = add<ConfirmationDialog>(kind);
    callTimeout_.reset();
    form_->deactivate();
    fadeForm(0);
}

// Its lines would show through the dialog's.
void ProfileStep::fadeForm(double target) {
    // Stops a fade that is still running, so that two do not pull alpha towards different targets.
    form_->anim.stop();
    form_->anim.animate({to(form_->alpha, target)}, {.time = kErrorFade});
}

void ProfileStep::initRegister() {
    // The number is captured by the callbacks below. If attempt 1 is cancelled, attempt_ becomes
    // 2, and an answer that still carries 1 is recognised as stale.
    const int attempt = ++attempt_;
    data::manager().devices.addDevice(
        *ownRecord(),
        [step = Weak<ProfileStep>(this), attempt](const Ref<data::Device>& device) {
            if (step && step->active && step->attempt_ == attempt)
                step->deviceAdded(device, attempt);
            else if (const auto own = ownRecord();
                     !data::same(device->userId, own->id) && device->id != own->deviceId())
                data::manager().devices.deleteDevice(device->id);
        },
        guarded([this, attempt] {
            if (attempt == attempt_)
                showError();
        }));
    // The timer sits on the dialog and not on the poller, where the next pollForUser would stop
    // it.
    smsConfirm_->anim.after(kFirstPollOfAttempt, guarded([this] { pollForUser(); }));
}

void ProfileStep::deviceAdded(const Ref<data::Device>& device, int attempt) {
    const auto own = ownRecord();
    own->phone = device->identifier;
    // Kept in the record so that deleteOwnDevice can find the device if the attempt is given up.
    own->device = device;
    store(own);

    const bool canCall = host::services().intents.isAbleToCall();
    smsConfirm_->setHeader(canCall ? translations().profile.callToConfirm : translations().profile.sms);
    data::manager().permissions.requestUsership(
        guarded([this, attempt, canCall](const Ref<data::PermissionRequest>& request) {
            // The user may have cancelled between the registration and this answer, so the number
            // is compared once more.
            if (request && attempt == attempt_)
                awaitProof(request, canCall);
        }),
        guarded([this, attempt] {
            if (attempt == attempt_)
                showError();
        }));
}

void ProfileStep::awaitProof(const Ref<data::PermissionRequest>& request, bool canCall) {
    // From here on devicesListed checks this request too whenever no bound device is listed.
    usershipData_ = request;
    const auto options = data::orEmpty(request->validOptions);
    // Only the first option is looked at. The wait is for a text if the phone cannot call, if
    // there is no option, or if the option has no number to call.
    if (!canCall || options.empty() || !options.front()->callAuthMsisdn)
        return smsConfirm_->showSms(phoneField_->input->string);

    const data::VerificationOption& option = *options.front();
    // Seconds are clamped before the conversion: 90.5 gives 90500 ms, 100000 is cut to 86400 s,
    // and a negative value gives a deadline of now. Without a timeout no countdown runs.
    if (option.callAuthTimeout)
        callTimeout_ = host::timestamp() +
                       Milliseconds(std::llround(std::clamp(*option.callAuthTimeout, 0.0, kLongestCountdown) * 1000));
    smsConfirm_->showCall(*option.callAuthMsisdn, guarded([this, number = *option.callAuthMsisdn] {
        // Ends the countdown, so that the dialog does not close while the user makes the call. The
        // number is captured by value, as the callback outlives the local reference to the option.
        callTimeout_.reset();
        host::services().intents.dial(number);
    }));
}

// A deadline that passed while no frames were drawn lapses.
void ProfileStep::watchCountdown() {
    if (!callTimeout_ || host::timestamp() < *callTimeout_)
        return;
    // The exchange clears the deadline, so it is handled once. At 300 ms late the attempt is
    // abandoned; at 5 s late the dialog stays, and the poll goes on deciding.
    const Duration late = host::timestamp() - *std::exchange(callTimeout_, std::nullopt);
    if (late <= kCountdownGrace && !smsConfirm_->showsFailure())
        abandon();
}

// Brings the form back at once instead of after the dialog's fade, at whose end backToForm does
// the same again.
void ProfileStep::cancel() {
    abandon();
    fadeForm(1);
    form_->activate();
}

void ProfileStep::abandon() {
    // Raised first, so that answers still on their way count as stale. Dropping usershipData_ then
    // keeps the poll from checking a request that nobody waits for.
    ++attempt_;
    deleteOwnDevice(Which::unbound);
    usershipData_ = nullptr;
    closeDialog();
}

// Leaves smsConfirm_ pointing at the dialog after its removal, so its kind can still be read.
// closed runs last, when the form is back.
void ProfileStep::closeDialog(Callback<void()> closed) {
    callTimeout_.reset();
    ConfirmationDialog& dialog = *smsConfirm_;
    dialog.hide(kDialogFade, guarded([this, &dialog, closed] {
                    dialog.removeSelf();
                    backToForm();
                    closed();
                }));
}

void ProfileStep::backToForm() {
    fadeForm(1);
    form_->activate();
    if (phoneField_->input->isTyping)
        phoneField_->input->endTyping();
}

void ProfileStep::showError() {
    // Two requests of one attempt can report failure; the new number lets just the first one open
    // an error dialog.
    ++attempt_;
    openDialog(Kind::error);
    smsConfirm_->cancel->click = guarded([this] {
        smsConfirm_->hide(kErrorFade, guarded([this] {
                              // Unlike closeDialog, this empties smsConfirm_, so requestChecked
                              // then sees no dialog.
                              std::exchange(smsConfirm_, nullptr)->removeSelf();
                              backToForm();
                          }));
    });
}

// The poll

void ProfileStep::pollForUser() {
    // A direct call may come while a timer is pending; stopping it avoids a second round of
    // polling from that timer.
    poller_->anim.stop();
    data::manager().devices.getMyDevices(guarded([this](const List<data::Device>& devices) { devicesListed(devices); }),
                                         guarded([this](data::Failure failure) {
                                             // Of the failures, only a refusal schedules another
                                             // poll from here.
                                             if (failure == data::Failure::refusal)
                                                 pollLater();
                                         }));
}

void ProfileStep::pollLater() {
    poller_->anim.stop();
    poller_->anim.after(kPollInterval, guarded([this] { pollForUser(); }));
}

void ProfileStep::devicesListed(const List<data::Device>& devices) {
    const auto own = ownRecord();
    // A bound device settles the matter whatever the state of the request, so it is looked for
    // first.
    if (const auto device =
            data::findFirst(devices, [&own](const data::Device& listed) { return listed.isBoundTo(own->id); }))
        return bind(device);
    if (!usershipData_)
        return pollLater();

    const auto checked = [this, asked = usershipData_](const Ref<data::PermissionRequest>& request) {
        // The request can be dropped or replaced while the check is under way. An answer about the
        // old one is ignored, and the poll goes on.
        asked == usershipData_ ? requestChecked(*request) : pollLater();
    };
    data::manager().permissions.checkPermission(*usershipData_, guarded(checked), guarded([this] { pollLater(); }));
}

// Decides what the poll does next. A success asks for the device list again, since bind needs the
// device from it. A failed proof during an attempt shows the failure and schedules no further
// poll; the next attempt starts one after 3 s. Statuses that match no branch are polled again
// after 2 s.
void ProfileStep::requestChecked(const data::PermissionRequest& request) {
    const bool attempting = smsConfirm_ && smsConfirm_->kind() == Kind::attempt;
    if (request.status == "success") {
        pollForUser();
    } else if (attempting && (request.status == "failed" || request.status == "msisdnMismatch")) {
        smsConfirm_->showFailure();
        deleteOwnDevice(Which::any);
        analytics().sendEvent("Change", kView, "Profile verification unsuccessful");
    } else if (request.status == "timeout") {
        deleteOwnDevice(Which::unbound);
        usershipData_ = nullptr;
        // A timeout ends the poll in an attempt, closes an error dialog, and with no dialog at all
        // just lets the polling continue.
        if (attempting)
            smsConfirm_->showFailure();
        else if (smsConfirm_)
            closeDialog();
        else
            pollLater();
    } else {
        pollLater();
    }
}

void ProfileStep::bind(const Ref<data::Device>& device) {
    const auto own = ownRecord();
    own->device = device;
    own->phone = device->identifier;
    store(own);
    data::manager().stores.saveAll();
    host::keyboard().hide();

    const auto finish = [this] {
        // The dialog takes 500 ms to fade, and the step may have been left in the meantime.
        if (!active)
            return;
        nextStep();
        slideOut();
        analytics().sendEvent("Change", kView, "Profile verification successful");
    };
    // A dialog that has closed already gets no more frames, so the form stays until it is confirmed.
    if (smsConfirm_)
        closeDialog(finish);
    else
        finish();
}

} // namespace vosa::app
