#pragma once

#include "base/lifetime.h"
#include "desktop/views/painter.h"

namespace vosa::desktop {

class ViewStack;

enum class Key { escape, enter, tab, backTab, backspace, del, left, right, up, down, home, end };

// One of the host's own views, which lies over the scene and takes the pointer within its bounds. It paints and is
// pointed at in layout units from its own top-left corner.
class View : public Lifetime {
public:
    enum class Kind {
        inlay, // set into a screen of the app, which keeps the keyboard
        modal, // in front of the whole app and of every inlay
    };

    View(ViewStack& stack, Kind kind) : stack_(stack), kind_(kind) {}
    virtual ~View() { close(); }

    bool isOpen() const;

    // As it looks now, whether it is open or not. Nothing while it has no size.
    std::optional<host::Bitmap> snapshot();

    // Whether it paints all of the app's picture opaquely, so that nothing of the app is seen while it is open.
    virtual bool hidesApp() const { return false; }

protected:
    void open();
    void close();
    void repaint();

    ViewStack& stack() const { return stack_; }
    Size size() const;
    Rect area() const { return {0, 0, size().width, size().height}; }

    // In the surface's pixels: all of the app's picture, unless the view says otherwise.
    virtual Rect bounds() const;
    virtual void paint(Painter& painter) = 0;

    // A view that is pressed gets every move up to the release; else it gets those that pass over it.
    virtual void press(Point) {}
    virtual void move(Point) {}
    virtual void release(Point) {}
    virtual void rightClick(Point) {}
    // The pointer, not pressed, has gone elsewhere.
    virtual void leave() {}
    virtual void wheel(Point, double /*notches*/) {}

    virtual void key(Key) {}
    virtual void type(std::string_view) {}

private:
    friend class ViewStack;

    ViewStack& stack_;
    Kind kind_;
};

} // namespace vosa::desktop
