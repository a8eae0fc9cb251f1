#pragma once

#include <string>
#include <string_view>

namespace vosa::host {

struct KeyEvent {
    static constexpr int kEnter = 66;
    static constexpr int kBackspace = 67;

    int code = 0;
    std::string text; // what the key typed, in UTF-8
};

enum class KeyboardType { standard = 1, numeric, text, phone };

// The on-screen keyboard. Its keys arrive through onKeyDown.
class KeyboardFunctions {
public:
    virtual ~KeyboardFunctions() = default;

    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void setType(KeyboardType type) = 0;

    // The label of the enter key.
    virtual void setAction(std::string_view label) = 0;
};

} // namespace vosa::host
