#pragma once

#include "data/net/http.h"
#include "desktop/text/page_layout.h"
#include "desktop/text/pango_webkit_render.h"
#include "desktop/views/view.h"
#include "desktop/views/view_stack.h"
#include "desktop/web/cookie_jar.h"
#include "desktop/window/scheduler.h"
#include "host/picture.h"
#include "host/webview.h"

#include <filesystem>
#include <thread>

namespace vosa::desktop {

// A browser for reading: it fetches a page and shows its text, which the wheel or a drag scrolls. It runs no scripts.
class TextWebView final : public host::WebView, public View {
public:
    TextWebView(ViewStack& stack, std::filesystem::path caBundle)
        : View(stack, Kind::inlay), caBundle_(std::move(caBundle)) {}

    void show() override { open(); }
    void hide() override { close(); }
    void setBounds(Rect bounds) override;
    void cleanup() override;

    void openUrl(const std::string& address) override;
    void stopLoading() override;
    void goBack() override;
    void runJavaScript(const std::string& script) override;
    void setScrollPosition(Point position) override;

    void beginCanGoBack() override;
    void beginGetScrollPosition() override;
    void render() override;
    std::optional<host::Bitmap> getRenderBitmap() const override { return rendered_; }

    void setCookie(const std::string& domain, const std::string& name, const std::string& value) override {
        cookies_.set(domain, name, value);
    }
    void removeCookie(const std::string& domain, const std::string& name) override { cookies_.remove(domain, name); }
    void removeAllCookies() override { cookies_.clear(); }

    // What a page may cost to read. A setting, so that a test on a busy machine can give a long page more time.
    host::PageBounds pageBounds;
    // How long the rest of a long page may be measured for between two events of the app.
    Milliseconds layoutSlice = 40ms;

private:
    struct Page {
        std::string address;
        std::unique_ptr<PageText> text; // where its layout can find it however the history grows
        PageLayout::Place place;        // at the top of the view
    };

    void load(const std::string& address, int redirectsLeft);
    void loaded(const std::string& address, const Result<data::HttpResponse>& response, PageText text,
                int redirectsLeft);
    void showPage(const std::string& address, PageText text);
    // Lays the page out again where its width or scale has changed, or it has not been laid out, keeping its place.
    void layOut();
    double scrolled() const { return scrolled_; }
    void prepare();

    Rect bounds() const override;
    void paint(Painter& painter) override;
    void press(Point point) override { grip_ = point.y; }
    void move(Point point) override;
    void release(Point) override { grip_.reset(); }
    void wheel(Point, double notches) override;

    std::filesystem::path caBundle_;
    CookieJar cookies_;
    std::vector<Page> history_;        // the last is shown
    std::optional<PageLayout> layout_; // of the last page
    double scrolled_ = 0;              // in pixels
    double density_ = 1;               // that it was laid out at
    Alarm measuring_{stack().scheduler, [this] { repaint(); }};
    std::optional<Rect> bounds_;
    std::optional<double> grip_;
    std::optional<host::Bitmap> rendered_;
    int load_ = 0; // counts up, so that the reply to an earlier one is dropped
    std::jthread worker_;
};

} // namespace vosa::desktop
