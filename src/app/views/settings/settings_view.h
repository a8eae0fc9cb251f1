#pragma once

#include "app/screen.h"
#include "app/views/common/page_list.h"
#include "app/views/common/row_style.h"
#include "app/views/settings/popup.h"
#include "base/signal.h"

namespace vosa::app {

// The app's own settings: hints, the language, the referrer, the terms of use, and logging out.
class SettingsView final : public Screen {
public:
    explicit SettingsView(const Context& context);

    void unload() override;

private:
    // A row from under which a panel slides out. The panel exists only while it can be seen.
    struct Fold {
        std::string_view name; // in the events
        Callback<std::shared_ptr<Node>()> makePanel;
        Callback<void()> arrived;
        std::size_t row = 0;
        Weak<Node> panel;
    };

    std::shared_ptr<scene::Focusable> addRow(const std::string& title, double fontsize = rows::kFontSize);
    void addHintsRow();
    void addFoldRow(const std::string& title, Fold& fold);
    double restingY(std::size_t row) const;

    void foldTapped(Fold& fold);
    void open(Fold& fold);
    void close(Fold& fold);
    void makeRoomBelow(std::size_t row, double room);
    void keepListStillUnderTerms(Point finger);

    std::shared_ptr<Node> makeLanguageList();
    void changeLanguage(Language language) const;

    void openReferrerPopup();
    void openLogoutPopup();
    void logOut();
    void showPopup(const Popup::Options& options);
    void closePopup(Callback<void()> gone = {});

    std::shared_ptr<PageList> list_;
    std::shared_ptr<Node> column_;
    std::vector<std::shared_ptr<Node>> rows_;
    std::shared_ptr<Node> popupLayer_;
    Weak<Popup> popup_;

    Fold languages_, terms_;
    Fold* open_ = nullptr;
    bool moving_ = false;
    Connection hintRemoved_;
};

} // namespace vosa::app
