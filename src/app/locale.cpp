/*
 * Keeps the app's language in step with the settings, and loads a language's texts when they are
 * first asked for.
 */
#include "app/locale.h"

#include "data/data_manager.h"
#include "host/filesystem.h"

#include <stdexcept>

namespace vosa::app {

Locale::Locale() : language_(languageOf(data::manager().stores.settings->language.value_or(""))) {}

void Locale::setLanguage(Language language) {
    language_ = language;
    data::manager().stores.settings.set(&data::SettingsDocument::language, std::string(languageId(language)));
}

const Translations& Locale::textsIn(Language language) {
    if (!loaded_.contains(language)) {
        auto texts = host::resources(translationsAsset(language)).readAll().and_then(parseTranslations);
        if (!texts)
            throw std::runtime_error(texts.error());
        // A std::map leaves its entries in place when others are added, so references handed out
        // earlier stay valid.
        loaded_.emplace(language, std::move(*texts));
    }
    return loaded_.at(language);
}

} // namespace vosa::app
