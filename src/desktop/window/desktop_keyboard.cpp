/*
 * Passes typed text and special keys on to the app as key events while its keyboard is shown,
 * leaving out the characters that the chosen layout lacks.
 */
#include "desktop/window/desktop_keyboard.h"

#include "base/strings.h"
#include "base/utf8.h"

namespace vosa::desktop {

void DesktopKeyboard::type(std::string_view text) {
    // Tested again for each character, as the app may hide its keyboard in answer to one. The rest
    // of the text is then dropped.
    while (shown_ && !text.empty()) {
        const std::string_view character = utf8::substr(text, 0, 1);
        text.remove_prefix(character.size());
        if (offers(character))
            sys_.onKeyDown.fire({.text = std::string(character)});
    }
}

void DesktopKeyboard::press(int code) {
    if (shown_)
        sys_.onKeyDown.fire({.code = code});
}

bool DesktopKeyboard::offers(std::string_view character) const {
    switch (type_) {
    case host::KeyboardType::numeric: return contains("0123456789", character);
    case host::KeyboardType::phone: return contains("0123456789+*# ", character);
    default: return static_cast<unsigned char>(character.front()) >= ' ';
    }
}

} // namespace vosa::desktop
