/*
 * Puts pages and notices over the whole app in answer to signals from the data manager, which the
 * constructor connects. An opener adds a node and keeps a pointer to it; the matching closer fades
 * the node out, and only when the fade ends empties the pointer and removes the node. These
 * pointers, with noticeShown_, are the state that isUp reads, so a page counts as up until its
 * fade is over. The sign-on page and the rights dialog also report their end to the session and to
 * push, after the pointer is empty.
 */
#include "app/dialogs.h"

#include "app/login/auth_step.h"
#include "data/data_manager.h"
#include "scene/scene.h"
#include "widgets/controls/loading.h"
#include "widgets/dialogs/full_alert.h"
#include "widgets/dialogs/rights_alert.h"

namespace vosa::app {
namespace {

// A reply that comes within this time spares the user the notice.
constexpr Duration kNoticeDelay = 1s;
constexpr Duration kNoticeFade = 350ms;
constexpr Duration kRightsFade = 250ms;

// The request names its own language, which need not be the app's. Whatever is neither "en" nor
// "ru" gets the Estonian label, so "fi" does too.
const std::string& refusalIn(std::string_view language) {
    const auto& labels = translations().rights_alert;
    return (language == "en" ? labels.en : language == "ru" ? labels.ru : labels.et).read;
}

} // namespace

Dialogs::Dialogs(scene::Node& layout) : layout_(layout) {
    data::DataManager& manager = data::manager();
    connections_.push_back(
        manager.session.signOnPageNeeded.connect([this](data::Session::ReAuth reAuth) { openSignOnPage(reAuth); }));
    connections_.push_back(manager.gateway.unreachable.connect([this] { showInternetError(); }));
    connections_.push_back(manager.gateway.reachable.connect([this] { hideInternetError(); }));
    connections_.push_back(manager.stores.room.ranOut.connect([this] { showDiskFull(); }));
    connections_.push_back(manager.push.rightsRequested.connect(
        [this](const data::RightsRequest& request) { openRightsDialog(request); }));
}

void Dialogs::openSignOnPage(data::Session::ReAuth reAuth) {
    authPage_ = data::manager().node()->add<scene::Focusable>("authPage");
    // The page is captured by reference, since a shared pointer to it in its own callback would
    // keep it alive for good.
    authPage_->focus = [&page = *authPage_] {
        if (page.visible)
            scene::stealPointers(page);
    };
    authPage_->add<widgets::Loading>(widgets::Loading::Options{.text = translations().loading});

    const auto view = authPage_->add<AuthStep>(AuthStep::Options{.reAuth = reAuth == data::Session::ReAuth::yes});
    view->nextStep = guarded([this] { closeSignOnPage(); });
    view->slideIn();
}

void Dialogs::closeSignOnPage() {
    for (const auto& child : authPage_->children())
        child->removeSelf();
    // The session moves on before the fade, and hears of the closed page only after it.
    data::manager().session.nextStep();

    const auto gone = [this] {
        // The exchange empties the pointer first, so isUp no longer counts the page when
        // signOnPageClosed runs.
        std::exchange(authPage_, nullptr)->removeSelf();
        data::manager().session.signOnPageClosed();
    };
    authPage_->anim.animate({to(authPage_->alpha, 0)},
                            {.time = 600ms, .ease = inOutQuad, .start = 100ms, .onComplete = guarded(gone)});
}

void Dialogs::showInternetError() {
    // Further reports while the node is there neither add a second notice nor start the delay
    // again.
    if (internetError_)
        return;
    // For now the node is empty and transparent. The alert is built in addNotice once the delay
    // has passed, and until then isUp leaves it out.
    internetError_ = layout_.add<scene::Node>("internet error");
    internetError_->alpha = 0;
    internetError_->anim.after(kNoticeDelay, guarded([this] { addNotice(); }));
}

void Dialogs::addNotice() {
    const Translations& texts = translations();
    const auto notice = internetError_->add<widgets::FullAlert>(
        widgets::FullAlert::Options{.message = texts.net_error, .option1 = texts.exit, .option2 = texts.newrequest});
    notice->masterSteal = true;
    // The second option asks the server again and leaves the notice up, as it is the reachable
    // signal that takes it down. The first saves all stores before the app ends, because changes
    // may still be in memory only.
    notice->optionChosen = [](widgets::Choice choice) {
        if (choice == widgets::Choice::second)
            return data::manager().session.me();
        data::manager().stores.saveAll();
        host::sys().exit();
    };
    noticeShown_ = true;
    internetError_->show(kNoticeFade);
}

void Dialogs::hideInternetError() {
    if (!internetError_)
        return;
    internetError_->hide(kNoticeFade, guarded([this] {
                             std::exchange(internetError_, nullptr)->removeSelf();
                             noticeShown_ = false;
                         }));
}

// Once each time the disk fills up: the changes wait in memory, and are saved once there is room.
void Dialogs::showDiskFull() {
    if (diskFull_)
        return;
    const Translations& texts = translations();
    diskFull_ = layout_.add<scene::Node>("disk full");
    diskFull_->alpha = 0;
    const auto notice = diskFull_->add<widgets::FullAlert>(
        widgets::FullAlert::Options{.message = texts.disk_full, .option1 = texts.ok});
    notice->option1->moveTo(0, notice->option1->position.y); // the only one
    notice->masterSteal = true;
    notice->optionChosen = guarded([this](widgets::Choice) {
        // Deactivated before the fade, since a second tap during it would start another hide,
        // whose end would find the pointer already empty.
        diskFull_->deactivate();
        diskFull_->hide(kNoticeFade, guarded([this] { std::exchange(diskFull_, nullptr)->removeSelf(); }));
    });
    diskFull_->show(kNoticeFade);
}

void Dialogs::openRightsDialog(const data::RightsRequest& request) {
    widgets::RightsAlert::Options options{.message = request.title};
    // An offer without a label still gets a row, because the row numbers must match the offers.
    // With two offers, rows 0 and 1 accept them and row 2 is the refusal.
    for (const auto& offer : request.offers)
        options.options.push_back(escapeRichText(offer->label.value_or("")));
    options.options.push_back(refusalIn(request.language));

    const auto dialog = data::manager().push.alerts().add<widgets::RightsAlert>(options);
    dialog->alpha = 0;
    dialog->show(kRightsFade);
    // The offers are copied into the callback, as the request is only a reference and the click
    // comes long after this method has returned.
    dialog->hasClicked = guarded([this, offers = request.offers](std::size_t row) {
        if (row < offers.size())
            data::manager().permissions.acceptPermission(*offers[row]);
        closeRightsDialog();
    });
    alert_ = dialog;
}

void Dialogs::closeRightsDialog() {
    alert_->deactivate();
    alert_->hide(kRightsFade, guarded([this] {
                     std::exchange(alert_, nullptr)->removeSelf();
                     data::manager().push.rightsDialogClosed();
                 }));
}

} // namespace vosa::app
