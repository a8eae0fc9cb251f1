#pragma once

#include "app/login/confirmation_dialog.h"
#include "app/login/profile_row.h"
#include "app/login/step.h"
#include "data/records/person.h"
#include "widgets/controls/button.h"

namespace vosa::app {

// Takes the user's name and number, registers the phone, and has the user prove that it is theirs, by a call or by a
// text. All the while it polls the gateway, and it is done as soon as that lists a device that is bound to the user.
class ProfileStep final : public Step {
public:
    ProfileStep();

    bool backInit() override;

private:
    void arrived() override;

    // The form
    void buildForm();
    void stackRows();
    void storeName();
    void storePhone();
    void confirmClicked();
    void submitClicked();

    // An attempt
    void showSmsConfirm();
    void openDialog(ConfirmationDialog::Kind kind);
    void initRegister();
    void deviceAdded(const Ref<data::Device>& device, int attempt);
    void awaitProof(const Ref<data::PermissionRequest>& request, bool canCall);
    void watchCountdown();
    void cancel();
    void abandon();
    void closeDialog(Callback<void()> closed = {});
    void fadeForm(double target);
    void backToForm();
    void showError();

    // The poll
    void pollForUser();
    void pollLater();
    void devicesListed(const List<data::Device>& devices);
    void requestChecked(const data::PermissionRequest& request);
    void bind(const Ref<data::Device>& device);

    std::shared_ptr<scene::Node> poller_;
    std::shared_ptr<scene::Node> form_;
    std::shared_ptr<ProfileRow> nameField_;
    std::shared_ptr<ProfileRow> phoneField_;
    std::shared_ptr<widgets::Button> phoneSubmit_;
    std::shared_ptr<scene::Node> extraInfo_;
    bool changeName_ = false; // the last press was on the name's row

    std::shared_ptr<ConfirmationDialog> smsConfirm_; // also once it has closed, until the next one
    int attempt_ = 0;                                // goes up when one starts and when one is given up
    Ref<data::PermissionRequest> usershipData_;
    Maybe<Timestamp> callTimeout_;
};

} // namespace vosa::app
