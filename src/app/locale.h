#pragma once

#include "app/translations.h"
#include "base/instance.h"

#include <map>

namespace vosa::app {

// The language that the app speaks. A screen takes its texts when it is built, so a change shows once it is built anew.
class Locale : public Instance<Locale> {
public:
    // Starts with the stored language, or else with Estonian.
    Locale();

    // Also stores it.
    void setLanguage(Language language);

    Language language() const { return language_; }

    // They stay valid for as long as the app runs.
    const Translations& textsIn(Language language);

private:
    Language language_;
    std::map<Language, Translations> loaded_;
};

inline const Translations& translations() {
    Locale& locale = Locale::instance();
    return locale.textsIn(locale.language());
}

} // namespace vosa::app
