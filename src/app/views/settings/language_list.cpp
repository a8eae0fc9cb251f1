/*
 * Builds a row with a tick for each language and makes the ticks act as a group with one choice. A
 * tap reaches tickClicked, which first brings all the ticks into line and then calls chosen if the
 * language is a new one. Storing the choice is left to whoever sets chosen.
 */
#include "app/views/settings/language_list.h"

#include "app/views/common/row_style.h"
#include "data/data_manager.h"

namespace vosa::app {

using widgets::ToggleButton;

LanguageList::LanguageList() : Node("language list", {screenWidth(), rows::kHeight * kLanguages.size()}) {
    addRow(Language::English, "English");
    addRow(Language::Russian, "Pусский"); // with a Latin P
    addRow(Language::Estonian, "Eesti keel");
}

void LanguageList::addRow(Language language, const char* name) {
    const std::string id(languageId(language));
    const auto row = addAt(0, make<Node>("language " + id, rows::size()));
    // ticks_ still counts only the rows before this one, so the first row starts at the list's
    // upper edge and the second one kHeight lower. The tick must therefore be pushed after this
    // line.
    row->setTop(-height() / 2 + rows::kHeight * static_cast<double>(ticks_.size()));
    rows::addBand(*row, {.alpha = rows::kInnerAlpha});
    rows::addCaption(*row, {.first = name, .font = fonts().helvetica_light});
    rows::addShadow(*row);

    const bool isStored = data::manager().stores.settings->language == id;
    const auto tick =
        make<ToggleButton>(ToggleButton::Options{.kind = ToggleButton::Kind::settings, .status = isStored});
    tick->hasClicked = guarded([this, &tick = *tick, language] { tickClicked(tick, language); });
    ticks_.push_back(rows::addAtRight(*row, tick));
}

void LanguageList::tickClicked(ToggleButton& clicked, Language language) {
    // The button has flipped by the time this runs, so a status of off means that the ticked row
    // was tapped.
    const bool wasTicked = !clicked.status();
    for (const auto& tick : ticks_) {
        // Only a tick that differs from the wanted state is touched. changeStatus is passed the
        // status the tick has now, not the one it should get.
        if (tick->status() != (tick.get() == &clicked))
            tick->changeStatus(tick->status());
    }
    if (!wasTicked)
        chosen(language);
}

} // namespace vosa::app
