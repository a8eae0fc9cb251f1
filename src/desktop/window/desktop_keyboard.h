#pragma once

#include "host/sys.h"

namespace vosa::desktop {

// The real keyboard in the place of an on-screen one: it types only while that would be shown, and only what its
// layout would offer.
class DesktopKeyboard final : public host::KeyboardFunctions {
public:
    explicit DesktopKeyboard(host::SysFunctions& sys) : sys_(sys) {}

    void show() override { shown_ = true; }
    void hide() override { shown_ = false; }
    void setType(host::KeyboardType type) override { type_ = type; }

    // A real enter key keeps its label.
    void setAction(std::string_view) override {}

    // One event for each character.
    void type(std::string_view text);
    void press(int code);

private:
    bool offers(std::string_view character) const;

    host::SysFunctions& sys_;
    bool shown_ = false;
    host::KeyboardType type_ = host::KeyboardType::standard;
};

} // namespace vosa::desktop
