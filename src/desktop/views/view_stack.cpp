#include "desktop/views/view_stack.h"

#include "host/runtime.h"

namespace vosa::desktop {

void ViewStack::setSurface(PixelSize surface) {
    surface_ = surface;
    for (const Layer& layer : layers_)
        invalidate(*layer.view);
}

Rect ViewStack::screen() const {
    if (host::Runtime::hasInstance()) {
        if (const host::Layout& layout = host::layout(); layout.layoutWidth > 0 && layout.layoutHeight > 0)
            return layout.drawnArea(surface_.height);
    }
    return {0, 0, double(surface_.width), double(surface_.height)};
}

Rect ViewStack::onScreen(Rect place) const {
    const Rect within = screen();
    const double left = std::clamp(std::round(place.x), within.x, within.right());
    const double top = std::clamp(std::round(place.y), within.y, within.bottom());
    const double right = std::clamp(std::round(place.right()), left, within.right());
    const double bottom = std::clamp(std::round(place.bottom()), top, within.bottom());
    return {left, top, right - left, bottom - top};
}

// A modal view keeps the pointer from the app in the bars beside the picture too.
bool ViewStack::press(Point point) {
    View* view = pressed_ = viewAt(point);
    if (view)
        view->press(within(*view, point));
    return view || modal();
}

void ViewStack::move(Point point) {
    View* view = pressed_ ? pressed_ : viewAt(point);
    if (View* left = std::exchange(hovered_, view); left && left != view)
        left->leave();
    if (view)
        view->move(within(*view, point));
}

void ViewStack::leave() {
    if (View* left = std::exchange(hovered_, nullptr); left && !pressed_)
        left->leave();
}

void ViewStack::release(Point point) {
    if (View* view = std::exchange(pressed_, nullptr))
        view->release(within(*view, point));
}

void ViewStack::rightClick(Point point) {
    if (View* view = viewAt(point))
        view->rightClick(within(*view, point));
}

bool ViewStack::wheel(Point point, double notches) {
    View* view = viewAt(point);
    if (view)
        view->wheel(within(*view, point), notches);
    return view || modal();
}

bool ViewStack::key(Key key) {
    View* view = modal();
    if (view)
        view->key(key);
    return view;
}

bool ViewStack::type(std::string_view text) {
    View* view = modal();
    if (view)
        view->type(text);
    return view;
}

void ViewStack::draw() {
    changed_ = false;
    if (const Rect now = screen(); std::exchange(paintedScreen_, now) != now) {
        for (Layer& layer : layers_)
            layer.overlay.reset();
    }
    if (!layers_.empty() && !program_)
        program_ = std::make_unique<OverlayProgram>();
    for (Layer& layer : layers_) {
        if (const auto picture = layer.overlay ? std::nullopt : layer.view->snapshot())
            layer.overlay = std::make_unique<Overlay>(*picture);
        if (const Rect bounds = layer.view->bounds(); layer.overlay)
            program_->draw(*layer.overlay, {bounds.x, bounds.y}, surface_);
    }
}

void ViewStack::add(View& view) {
    if (holds(view))
        return invalidate(view);
    const auto isAbove = [&](const Layer& layer) { return layer.view->kind_ > view.kind_; };
    layers_.insert(std::ranges::find_if(layers_, isAbove), {.view = &view});
    changed_ = true;
}

void ViewStack::remove(const View& view) {
    changed_ |= std::erase_if(layers_, [&](const Layer& layer) { return layer.view == &view; }) > 0;
    if (pressed_ == &view)
        pressed_ = nullptr;
    if (hovered_ == &view)
        hovered_ = nullptr;
}

void ViewStack::invalidate(const View& view) {
    if (const auto layer = std::ranges::find(layers_, &view, &Layer::view); layer != layers_.end()) {
        layer->overlay.reset();
        changed_ = true;
    }
}

bool ViewStack::holds(const View& view) const {
    return std::ranges::count(layers_, &view, &Layer::view) > 0;
}

View* ViewStack::viewAt(Point point) const {
    for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer) {
        if (layer->view->bounds().contains(point))
            return layer->view;
    }
    return nullptr;
}

bool ViewStack::coversApp() const {
    return std::ranges::any_of(layers_, [](const Layer& layer) { return layer.view->hidesApp(); });
}

View* ViewStack::modal() const {
    return !layers_.empty() && layers_.back().view->kind_ == View::Kind::modal ? layers_.back().view : nullptr;
}

Point ViewStack::within(const View& view, Point point) const {
    return (point - Point{view.bounds().x, view.bounds().y}) * (1 / density());
}

} // namespace vosa::desktop
