#pragma once

#include <string_view>

namespace vosa::desktop {

enum class Language { et, en, ru };

// One of the host's own texts.
struct Phrase {
    const char* et;
    const char* en;
    const char* ru;

    const char* in(Language language) const {
        return language == Language::et ? et : language == Language::ru ? ru : en;
    }
};

// From a locale such as "et" or "ru_RU.UTF-8". Any other language gives English.
Language languageOf(std::string_view locale);
Language systemLanguage();

} // namespace vosa::desktop
