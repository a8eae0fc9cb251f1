#pragma once

#include "desktop/views/overlay.h"
#include "desktop/views/phrase.h"
#include "desktop/views/view.h"
#include "desktop/window/scheduler.h"
#include "host/event_queue.h"

namespace vosa::desktop {

// The host's views that are open, bottom first, and what they share. It outlives them. Points are in the surface's
// pixels, and each kind of input tells whether a view took it. The views take the place and the scale of the app's
// picture, which a resized window shows smaller than itself, with bars beside or above it.
class ViewStack {
public:
    ViewStack(PangoFonts& sharedFonts, host::EventQueue& queue, Scheduler& alarms, PixelSize surface)
        : fonts(sharedFonts), events(queue), scheduler(alarms), surface_(surface) {}

    PixelSize surface() const { return surface_; }
    void setSurface(PixelSize surface);

    // Where the app's picture lies, on whole pixels: the whole surface until the app has laid itself out.
    Rect screen() const;

    // Pixels for a layout unit, as the app's picture has them across.
    double density() const { return screen().width / theme::kWidth; }

    // A place that the app gives in pixels, on whole ones and within its picture, which a view over the app never
    // overhangs.
    Rect onScreen(Rect place) const;

    bool press(Point point);
    void move(Point point);
    // The pointer has left the window.
    void leave();
    void release(Point point);
    void rightClick(Point point);
    bool wheel(Point point, double notches);
    bool key(Key key);
    bool type(std::string_view text);

    // Over the frame that the app has drawn. Only a view that has changed is painted and uploaded again.
    void draw();
    bool hasChanged() const { return changed_; }
    // Whether a view is open that hides all of the app's picture.
    bool coversApp() const;

    const char* say(const Phrase& phrase) const { return phrase.in(language); }

    PangoFonts& fonts;
    host::EventQueue& events;
    Scheduler& scheduler;

    // The system's, until a sign-on tells the app's.
    Language language = systemLanguage();

private:
    friend class View;

    struct Layer {
        View* view;
        std::unique_ptr<Overlay> overlay; // none while it has to be painted
    };

    void add(View& view);
    void remove(const View& view);
    void invalidate(const View& view);
    bool holds(const View& view) const;

    View* viewAt(Point point) const;
    View* modal() const;
    Point within(const View& view, Point point) const;

    PixelSize surface_;
    Rect paintedScreen_; // that the layers were painted for
    std::vector<Layer> layers_;
    View* pressed_ = nullptr;
    View* hovered_ = nullptr; // that the pointer moved over last
    bool changed_ = false;
    std::unique_ptr<OverlayProgram> program_;
};

} // namespace vosa::desktop
