/*
 * Fetches a page on a worker thread, reads it into text there, and hands it back through the event
 * queue to be shown, scrolled and painted on the app's thread. load starts a fetch, loaded takes
 * the reply and calls load again for a redirect, and showPage puts the outcome at the end of the
 * history. The last entry there is the page on show: layout_ is built on its text, and scrolled_
 * is worked out from its place. So whatever changes the end of the history must drop layout_
 * first.
 */
#include "desktop/web/text_web_view.h"

#include "base/strings.h"
#include "desktop/services/fetch.h"
#include "desktop/text/pango_webkit_render.h"
#include "desktop/views/view_stack.h"
#include "host/log.h"

#include <glib.h>

namespace vosa::desktop {
namespace {

constexpr int kMostRedirects = 10;
constexpr double kWheelStep = 60;
constexpr const char* kErrorPage = "<h2>The page could not be loaded</h2>";

using Uri = CPtr<GUri, g_uri_unref>;

// Empty unless the address is one of the web.
std::string hostOf(const std::string& address) {
    const Uri uri(g_uri_parse(address.c_str(), G_URI_FLAGS_ENCODED, nullptr));
    const std::string_view scheme = uri ? g_uri_get_scheme(uri.get()) : "";
    const char* host = scheme == "https" || scheme == "http" ? g_uri_get_host(uri.get()) : nullptr;
    // In lower case, because the cookie jar compares hosts letter for letter.
    return host ? asciiLower(host) : "";
}

// Empty when the two do not make an address. load finds no host in that and shows the error page.
std::string resolve(const std::string& base, const std::string& reference) {
    const CPtr<char, g_free> full(
        g_uri_resolve_relative(base.c_str(), reference.c_str(), G_URI_FLAGS_ENCODED, nullptr));
    return full ? full.get() : "";
}

// The name must be given in lower case, as only the header's own name is lowered. A header that is
// sent several times, as Set-Cookie may be, gives one value for each line.
std::vector<std::string> valuesOf(const data::HttpResponse& response, std::string_view name) {
    std::vector<std::string> values;
    for (const std::string_view line : response.headers) {
        if (const std::size_t colon = line.find(':');
            colon != std::string_view::npos && asciiLower(line.substr(0, colon)) == name)
            values.emplace_back(trim(line.substr(colon + 1)));
    }
    return values;
}

// A 3xx reply without a Location, such as a 304, has nowhere to lead and is shown like any other
// page.
bool isRedirect(const data::HttpResponse& response) {
    return response.status / 100 == 3 && !valuesOf(response, "location").empty();
}

} // namespace

void TextWebView::setBounds(Rect bounds) {
    bounds_ = bounds;
    layOut();
}

Rect TextWebView::bounds() const {
    return bounds_ ? stack().onScreen(*bounds_) : View::bounds();
}

void TextWebView::cleanup() {
    stopLoading();
    close();
    // The layout goes before the history, which owns the text that it was built on.
    layout_.reset();
    history_.clear();
    rendered_.reset();
}

// Loading

void TextWebView::openUrl(const std::string& address) {
    load(address, kMostRedirects);
}

// The new number makes loaded pass over a reply that is already in the queue. Assigning an empty
// jthread asks the old worker to stop and then joins it, so this call lasts until that worker has
// ended.
void TextWebView::stopLoading() {
    ++load_;
    worker_ = {};
}

void TextWebView::load(const std::string& address, int redirectsLeft) {
    stopLoading();
    // Posted for each redirect as well, since loaded comes back through here.
    onLoadPage.post(stack().events, address);
    const std::string host = hostOf(address);
    if (host.empty())
        return showPage(address, PageText::read(kErrorPage));

    HttpRequest request{.url = address};
    if (const auto cookie = cookies_.headerFor(host, asciiLower(address).starts_with("https:")); !cookie.empty())
        request.headers.push_back("Cookie: " + cookie);
    // The number is copied now and compared when the reply is run: if it is 4 here and another
    // load has made it 5 by then, the reply is dropped.
    const auto arrived = guarded([=, this, load = load_](const Result<data::HttpResponse>& response, PageText& text) {
        if (load == load_)
            loaded(address, response, std::move(text), redirectsLeft);
    });
    // The page is read where it was fetched, so that no page holds the app while it is read.
    worker_ = std::jthread(
        [request, arrived, caBundle = caBundle_, bounds = pageBounds, &events = stack().events](std::stop_token stop) {
            // The worker has copies of what it needs and a reference to the event queue alone. It
            // must not touch the view's members, which belong to the app's thread, and so it only
            // posts arrived.
            auto response = fetch(request, caBundle, stop);
            // Shared, because the captures of the posted task are const: through the pointer,
            // arrived still gets a text that it can move from.
            auto text = std::make_shared<PageText>();
            if (response && !isRedirect(*response))
                *text = PageText::read(response->body, bounds, stop);
            events.post([arrived, response = std::move(response), text] { arrived(response, *text); });
        });
}

void TextWebView::loaded(const std::string& address, const Result<data::HttpResponse>& response, PageText text,
                         int redirectsLeft) {
    if (!response)
        return showPage(address, PageText::read(kErrorPage));
    // Cookies are taken before a redirect is followed, so that a reply which sets one and
    // redirects has it sent with the very next request.
    for (const std::string& cookie : valuesOf(*response, "set-cookie"))
        cookies_.receive(hostOf(address), cookie);

    // Each hop passes on one redirect fewer. Starting from 10, ten are followed, and an eleventh
    // reply that redirects ends at the error page.
    if (!isRedirect(*response))
        showPage(address, std::move(text));
    else if (redirectsLeft > 0)
        load(resolve(address, valuesOf(*response, "location").front()), redirectsLeft - 1);
    else
        showPage(address, PageText::read(kErrorPage));
}

void TextWebView::showPage(const std::string& address, PageText text) {
    layout_.reset();
    // An error page is pushed like any other, so goBack leads from it to the page before.
    history_.push_back({address, std::make_unique<PageText>(std::move(text))});
    layOut();
    onPageFinished.post(stack().events, history_.back().address);
}

// Nothing is fetched, as the earlier entry still has its text and its place. A load under way is
// stopped, or its reply would be pushed on top of the page returned to. On the first page this
// does nothing and posts nothing.
void TextWebView::goBack() {
    if (history_.size() < 2)
        return;
    stopLoading();
    layout_.reset();
    history_.pop_back();
    layOut();
    onPageFinished.post(stack().events, history_.back().address);
}

void TextWebView::beginCanGoBack() {
    onCanGoBackResponse.post(stack().events, history_.size() > 1);
}

void TextWebView::runJavaScript(const std::string&) {
    host::log("The web view runs no JavaScript");
}

// Showing

// The page keeps its place when the window's width or scale changes, as far down its text as it was.
void TextWebView::layOut() {
    const double density = stack().density();
    const int width = host::wholePixels(bounds().width);
    if (history_.empty() || width <= 0)
        layout_.reset();
    else if (!layout_ || layout_->width() != width || density != density_)
        layout_.emplace(stack().fonts, *history_.back().text, width, density);
    density_ = density;
    prepare();
    // Setting the position that it already has clamps it to the new layout and asks for a repaint.
    setScrollPosition({0, scrolled_});
}

// What is in view is measured first, and on a short page all the rest, so that the position is exact there.
void TextWebView::prepare() {
    if (!layout_) {
        scrolled_ = 0;
        return;
    }
    const PageLayout::Place& place = history_.back().place;
    // While some of the page is still unmeasured, the alarm goes off at once and repaints, and
    // paint calls prepare again for the next slice.
    if (!layout_->prepare(place, bounds().height, layoutSlice))
        measuring_.set(0ms);
    // The place in the text is what is kept. The offset in pixels is read from it anew, since it
    // may change as the page is laid out or measured further.
    scrolled_ = layout_->topOf(place);
}

void TextWebView::setScrollPosition(Point position) {
    if (layout_) {
        // On a page 3000 pixels high in a view of 800, a request for 2500 gives 2200. A page
        // shorter than the view stays at 0, as the inner max keeps the upper limit from falling
        // below the lower one.
        const double y = std::clamp(position.y, 0.0, std::max(layout_->height() - bounds().height, 0.0));
        if (y != scrolled_) {
            history_.back().place = layout_->placeOf(y);
            prepare();
        }
    }
    repaint();
}

void TextWebView::beginGetScrollPosition() {
    onGetPositionResponse.post(stack().events, {0, scrolled()});
}

void TextWebView::render() {
    rendered_ = snapshot();
    onRenderFinished.post(stack().events);
}

void TextWebView::paint(Painter& painter) {
    layOut();
    auto seen = host::Bitmap::newWithSize(bounds().width, bounds().height);
    if (!seen)
        return;
    seen->clear(host::kOpaqueWhite);
    // A long page is measured a slice at a time, between the events of the app.
    prepare();
    if (layout_)
        layout_->draw(*seen, scrolled_);
    painter.cover(area(), toSurface(*seen).get());
}

void TextWebView::move(Point point) {
    // The exchange stores the new height of the pointer and returns the last one, so each move
    // scrolls by its own step: from 300 up to 280 at a density of 2 goes 40 pixels further down
    // the page.
    if (grip_)
        setScrollPosition({0, scrolled() + (std::exchange(*grip_, point.y) - point.y) * stack().density()});
}

void TextWebView::wheel(Point, double notches) {
    // Positive notches go back towards the top: one of them at a density of 2 takes 120 pixels off
    // the position.
    setScrollPosition({0, scrolled() - notches * kWheelStep * stack().density()});
}

} // namespace vosa::desktop
