#pragma once

namespace vosa::widgets {

// A second base for a screen, through which its loader and its page tell it how it is being shown. Both of them call
// the first two, so either may come twice in a row.
class ScreenHooks {
public:
    virtual void bypassStarted() {} // it is opened, or is drawn live from now on
    virtual void bypassEnded() {}   // it is closed, or is shown from its cached picture again
    virtual void enteredPage() {}   // its page has reached full size
    virtual void leftPage() {}      // its page is no longer at full size

protected:
    ~ScreenHooks() = default;
};

} // namespace vosa::widgets
