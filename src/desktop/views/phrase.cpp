/*
 * Picks a language by the start of the locale's name.
 */
#include "desktop/views/phrase.h"

#include <glib.h>

namespace vosa::desktop {

Language languageOf(std::string_view locale) {
    return locale.starts_with("et") ? Language::et : locale.starts_with("ru") ? Language::ru : Language::en;
}

Language systemLanguage() {
    // GLib's list includes "C", so there is a first entry, and "C" gives English.
    return languageOf(g_get_language_names()[0]);
}

} // namespace vosa::desktop
