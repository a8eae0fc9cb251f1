#pragma once

#include "desktop/views/phrase.h"
#include "desktop/views/view.h"

namespace vosa::desktop {

// A page of items to choose one from: a title bar with a way back, over a grid that scrolls. The mouse clicks, drags
// and wheels; the arrows and Enter do the same, and Esc cancels.
class Picker : public View {
public:
    bool hidesApp() const override { return true; }

protected:
    struct Look {
        Phrase title;
        Phrase whenEmpty;
        int columns = 1;
        double rowHeight = 0;
    };

    Picker(ViewStack& stack, const Look& look) : View(stack, Kind::modal), look_(look) {}

    // With no count the items are still being looked for. `source` is where, which an empty page tells.
    void showItems(std::optional<int> count, std::string source);

    virtual void paintItem(Painter& painter, int index, Rect cell, bool highlighted) = 0;

    // The page has closed by then. Nothing means that it was cancelled.
    virtual void chosen(std::optional<int> index) = 0;

    void paint(Painter& painter) override;

private:
    struct Touch {
        Point start;
        double startScroll = 0;
        bool dragging = false;
    };

    void press(Point point) override;
    void move(Point point) override;
    void release(Point point) override;
    void leave() override;
    void wheel(Point point, double notches) override;
    void key(Key key) override;

    void paintGrid(Painter& painter);
    void finish(std::optional<int> index);
    void scrollTo(double offset);
    void highlight(std::optional<int> index);
    void stepTo(int index);

    int count() const { return count_.value_or(0); }
    Rect grid() const;
    Rect cellOf(int index) const;
    double contentHeight() const;
    std::optional<int> itemAt(Point point) const;

    Look look_;
    std::optional<int> count_;
    std::string source_;
    double scroll_ = 0;
    std::optional<int> highlighted_;
    std::optional<Touch> touch_;
};

} // namespace vosa::desktop
