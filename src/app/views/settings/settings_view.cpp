/*
 * Lists the app's settings as rows, two of which slide a panel out from under themselves while the
 * rows below make room. open_ and moving_ see to it that at most one panel is out and that no
 * slide starts during another. The referrer and logout rows raise a Popup instead, which locks the
 * list until it has faded. A new language has the main screen rebuild its content, this page
 * included, under a spinner.
 */
#include "app/views/settings/settings_view.h"

#include "app/hints.h"
#include "app/main_screen/magazine.h"
#include "app/views/settings/language_list.h"
#include "app/views/settings/terms_panel.h"
#include "data/data_manager.h"
#include "widgets/controls/loading.h"
#include "widgets/fields/input.h"

namespace vosa::app {
namespace {

using widgets::Arrival;

constexpr std::string_view kView = "main.settings.appsettings";
constexpr double kRussianLogoutSize = 19;

constexpr Duration kSlideTime = 300ms;
constexpr Duration kPauseBetweenFolds = 400ms;
// Three rows lie above the terms: hints, language and referrer. A row added before the terms
// changes this number.
constexpr double kTermsRowTop = 3 * rows::kHeight;
constexpr double kUsualThreshold = 40;
// A drag would have to travel this far before the list moved, so in effect the list stays still.
constexpr double kUnreachableThreshold = 1000;

constexpr Duration kSpinnerFade = 250ms;
constexpr Duration kRebuildDelay = 200ms;

constexpr Size kReferrerFieldSize{Popup::kInnerWidth, 75};
constexpr std::size_t kLongestNumber = 15;

void report(std::string_view label, double value = 0) {
    analytics().sendEvent("Clicks", kView, label, value);
}

std::shared_ptr<widgets::Input> makeReferrerField() {
    const auto background = make<scene::Node>("referrer box", kReferrerFieldSize);
    rows::addBand(*background, {.alpha = 0.75});
    auto field = make<widgets::Input>(widgets::Input::Options{.ident = "referrer",
                                                              .background = background,
                                                              .font = fonts().helvetica_light,
                                                              .textpad = 40,
                                                              .placeholder = "5XXXXXXX"});
    field->keyType = host::KeyboardType::numeric;
    field->textLimit = kLongestNumber;
    return field;
}

// The rebuild takes the settings page with it, so all of this runs on the spinner, which stays.
void rebuildUnderSpinner(Magazine& mainScreen, const std::string& caption, Duration wait) {
    scene::Node& spinner = *mainScreen.add<widgets::Loading>(widgets::Loading::Options{.text = caption});
    const auto rebuild = [&mainScreen, &spinner, wait] {
        mainScreen.createContent();
        spinner.anim.after(wait, [&spinner] { spinner.hide(kSpinnerFade, [&spinner] { spinner.removeSelf(); }); });
    };
    spinner.alpha = 0;
    // The steps run one after the other: the spinner fades in for 250 ms, 200 ms pass, the content
    // is rebuilt, the given wait passes, and the spinner fades out and removes itself.
    spinner.show(kSpinnerFade, [&spinner, rebuild] { spinner.anim.after(kRebuildDelay, rebuild); });
}

} // namespace

// column_ is made from list_, so list_ must stay declared before it. The popup layer is added
// after the list and before the header, which puts popups over the rows and under the header.
SettingsView::SettingsView(const Context& context)
    : Screen("settingsView", context), list_(add<PageList>()), column_(list_->add<Node>("rows")),
      popupLayer_(add<Node>("popup layer")), languages_{.name = "languages",
                                                        .makePanel = [this] { return makeLanguageList(); }},
      terms_{.name = "terms",
             .makePanel = [] { return make<TermsPanel>(); },
             .arrived = [this] { list_->movetoy(kTermsRowTop + list_->contentTop()); }} {
    const auto& titles = translations().settings;
    addHintsRow();
    addFoldRow(titles.languagetitle, languages_);
    addRow(titles.referertitle)->click = guarded([this] { openReferrerPopup(); });
    addFoldRow(titles.eula, terms_);
    const bool isRussian = Locale::instance().language() == Language::Russian;
    addRow(titles.logouttitle, isRussian ? kRussianLogoutSize : rows::kFontSize)->click =
        guarded([this] { openLogoutPopup(); });

    popupLayer_->position.y = list_->y();
    absolutePress = absoluteDrag = absoluteRelease = [this](Point finger) { keepListStillUnderTerms(finger); };
    add<HeaderBar>(titles.title);

    list_->setLocked(true);
    // A popup may be up when the hint's callback runs, and then the list has to stay locked.
    add(makeHint(translations().hints.settingsView, 20, guarded([this] { list_->setLocked(bool(popup_)); })));
    analytics().sendAppView(kView);
}

void SettingsView::unload() {
    // StoredHints is shared and outlives the page, while the connected slot holds a reference to
    // this page's toggle.
    hintRemoved_.disconnect();
    Screen::unload();
}

// The rows

double SettingsView::restingY(std::size_t row) const {
    // This is a row's middle when no panel is out: row 0 lies half a row below the content's top,
    // row 3 three and a half.
    return list_->contentTop() + rows::kHeight * (static_cast<double>(row) + 0.5);
}

std::shared_ptr<scene::Focusable> SettingsView::addRow(const std::string& title, double fontsize) {
    // Each row goes in beneath the earlier ones, so the column's children run from the last row to
    // the first, while rows_ runs from the first to the last. open relies on this when it works
    // out a panel's index.
    const auto row = column_->addAt(0, make<scene::Focusable>("settings row", rows::size()));
    row->position.y = restingY(rows_.size());
    rows::addBand(*row);
    rows::addCaption(*row, {.first = title, .font = fonts().helvetica_light, .fontsize = fontsize});
    rows::addShadow(*row);
    rows_.push_back(row);
    return row;
}

void SettingsView::addHintsRow() {
    using widgets::ToggleButton;
    StoredHints& hints = StoredHints::instance();
    const auto toggle = rows::addAtRight(*addRow(translations().settings.driectionstitle),
                                         make<ToggleButton>(ToggleButton::Options{.status = hints.showHints()}));
    toggle->hasClicked = [&hints](bool on) {
        hints.setShowHints(on);
        report("Hints toggle", on ? 1 : 0);
    };
    // Any banner can switch the hints off too.
    hintRemoved_ = hints.hintRemoved().connect([&hints, &toggle = *toggle] {
        // The signal may also follow from the toggle's own click, and then the two agree already
        // and nothing is to be done.
        if (toggle.status() != hints.showHints())
            toggle.changeStatus(toggle.status());
    });
}

void SettingsView::addFoldRow(const std::string& title, Fold& fold) {
    // The index has to be read before addRow, which lengthens rows_.
    fold.row = rows_.size();
    addRow(title)->click = guarded([this, &fold] { foldTapped(fold); });
}

// The two rows that unfold

void SettingsView::foldTapped(Fold& fold) {
    report(fmt::format("Open {}", fold.name));
    if (moving_)
        return;
    if (!open_)
        return open(fold);
    // With another fold open, that one closes now and the tapped one opens 400 ms later, when the
    // 300 ms slide is over and moving_ is false again. A tap on the open fold's own row only
    // closes it.
    if (open_ != &fold)
        anim.after(kPauseBetweenFolds, [this, &fold] { open(fold); });
    close(*open_);
}

void SettingsView::open(Fold& fold) {
    // This is checked again because the delayed call from foldTapped may come after another tap
    // has opened a fold in the meantime.
    if (moving_ || open_)
        return;
    moving_ = true;
    open_ = &fold;

    // The rows lie bottom first, so this puts it over those below its own.
    const auto panel = column_->addAt(rows_.size() - 1 - fold.row, fold.makePanel());
    fold.panel = panel;
    // The panel starts with its bottom on the upper edge of its own row. Sliding down by a row and
    // its own height brings its top to that row's lower edge.
    panel->setBottom(restingY(fold.row) - rows::kHeight / 2);
    panel->alpha = 0;
    panel->deactivate();

    const auto arrived = [this, &fold] {
        // Only now may the next slide start and the panel take touches. For the terms, arrived
        // then scrolls their row to the top.
        moving_ = false;
        fold.panel->activate();
        fold.arrived();
    };
    panel->anim.animate({to(panel->alpha, 1)}, {.time = kSlideTime, .ease = inOutQuad});
    panel->anim.animate({to(panel->position.y, panel->y() + rows::kHeight + panel->height())},
                        {.time = kSlideTime, .onComplete = guarded(arrived)});
    makeRoomBelow(fold.row, panel->height());
}

void SettingsView::close(Fold& fold) {
    moving_ = true;
    // open_ is cleared at once, so keepListStillUnderTerms no longer asks about a panel that is
    // leaving. moving_ holds off further taps until it has gone.
    open_ = nullptr;
    report(fmt::format("Close {}", fold.name));

    Node& panel = *fold.panel;
    const auto gone = [this, &panel] {
        moving_ = false;
        panel.removeSelf();
    };
    panel.anim.animate({to(panel.alpha, 0)}, {.time = kSlideTime, .ease = inOutQuad});
    panel.anim.animate({to(panel.position.y, panel.y() - rows::kHeight - panel.height())},
                       {.time = kSlideTime, .onComplete = guarded(gone)});
    // The list goes back to its start before the content shrinks, since the terms may have
    // scrolled it.
    list_->movetoy(0, Arrival::instant);
    makeRoomBelow(fold.row, 0);
}

void SettingsView::makeRoomBelow(std::size_t row, double room) {
    // Targets are counted from the resting place and not from where a row is now, so repeated
    // calls don't add up. Opening the 400 high terms panel at row 3 moves only row 4, and a room
    // of 0 brings it back.
    while (++row < rows_.size())
        rows_[row]->anim.animate({to(rows_[row]->position.y, restingY(row) + room)}, {.time = kSlideTime});
    // The content is higher than the list by just the panel's height, and with no panel there is
    // nothing to scroll.
    list_->setContentHeight(list_->height() + room);
}

// The page sees a touch before the list does, and the list before the text.
void SettingsView::keepListStillUnderTerms(Point finger) {
    // The order of the tests matters: open_ points to the terms only while their panel exists, so
    // the weak pointer is not followed at other times.
    const bool onTerms = open_ == &terms_ && terms_.panel->hit(terms_.panel->toRelative(finger));
    list_->movethreshold = onTerms ? kUnreachableThreshold : kUsualThreshold;
}

// The language

std::shared_ptr<scene::Node> SettingsView::makeLanguageList() {
    auto languages = make<LanguageList>();
    languages->chosen = guarded([this](Language language) { changeLanguage(language); });
    return languages;
}

void SettingsView::changeLanguage(Language language) const {
    report(fmt::format("New language {}", languageId(language)));
    // The caption is taken before setLanguage, because translations() follows the current
    // language.
    const std::string& captionInOldLanguage = translations().loading;
    Locale::instance().setLanguage(language);
    data::manager().session.updateMe();
    if (context_.mainScreen)
        rebuildUnderSpinner(*context_.mainScreen, captionInOldLanguage, language == Language::Russian ? 2s : 5s);
}

// The popups

// The number is neither kept nor sent.
void SettingsView::openReferrerPopup() {
    report("Open referrer");
    const auto field = makeReferrerField();
    // Typing ends before the popup starts to fade. The field is captured by reference, and the
    // popup's box keeps it alive.
    const auto skip = guarded([this, &field = *field] {
        field.endTyping();
        closePopup();
    });
    // Both buttons do the same to the popup, and confirming only adds an event.
    const auto confirm = [skip] {
        report("Send referrer");
        skip();
    };
    const Translations& texts = translations();
    showPopup({.picture = "paw/referer_box.png",
               .text = texts.referer.popuptitle,
               .raise = screenWidth() / 4,
               .dividerAlpha = 0.22,
               .fontsize = 24,
               .left = {texts.referer.skip, kOrange, skip},
               .right = {texts.confirm, kGreen, confirm},
               .field = field,
               .shown = [&field = *field] { field.toggleTyping(); }});
}

void SettingsView::openLogoutPopup() {
    report("Open logout");
    const auto stay = [this] {
        report("Close logout");
        closePopup();
    };
    const Translations& texts = translations();
    showPopup({.picture = "paw/logout_box.png",
               .text = texts.logout.prompt,
               .fontsize = 20,
               .left = {texts.yes, kGreen, guarded([this] { logOut(); })},
               .right = {texts.no, kOrange, guarded(stay)}});
}

// The card closes whether or not the sign-on server answers.
void SettingsView::logOut() {
    report("User logged out");
    data::manager().session.logout();
    // The card closes after the popup's fade, while the logout has already been asked for. The
    // main screen is captured by itself, so this step doesn't need the page.
    closePopup([mainScreen = context_.mainScreen] {
        if (mainScreen)
            mainScreen->closeCard(Arrival::instant);
    });
}

void SettingsView::showPopup(const Popup::Options& options) {
    list_->setLocked(true);
    popup_ = popupLayer_->add<Popup>(options);
}

void SettingsView::closePopup(Callback<void()> gone) {
    // popup_ is emptied at once, so a second call finds nothing: the list is unlocked once and
    // gone runs once.
    if (const auto popup = std::exchange(popup_, nullptr)) {
        popup->close(guarded([this, gone] {
            list_->setLocked(false);
            gone();
        }));
    }
}

} // namespace vosa::app
