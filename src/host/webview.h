#pragma once

#include "host/async_callback.h"
#include "host/bitmap.h"

#include <optional>

namespace vosa::host {

// The host's browser view, which lies over the scene. Measures are in the surface's pixels. Nothing reports a failure.
class WebView {
public:
    virtual ~WebView() = default;

    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void setBounds(Rect bounds) = 0;

    // Lets go of the page and the history.
    virtual void cleanup() = 0;

    // Answered by onLoadPage and then by onPageFinished.
    virtual void openUrl(const std::string& address) = 0;
    virtual void stopLoading() = 0;
    virtual void goBack() = 0;
    virtual void runJavaScript(const std::string& script) = 0;
    virtual void setScrollPosition(Point position) = 0;

    // Each of these three is answered by its event.
    virtual void beginCanGoBack() = 0;
    virtual void beginGetScrollPosition() = 0;
    virtual void render() = 0;

    virtual std::optional<Bitmap> getRenderBitmap() const = 0;

    virtual void setCookie(const std::string& domain, const std::string& name, const std::string& value) = 0;
    virtual void removeCookie(const std::string& domain, const std::string& name) = 0;
    virtual void removeAllCookies() = 0;

    AsyncCallback<const std::string&> onLoadPage{"onLoadPage"}; // both with the page's address
    AsyncCallback<const std::string&> onPageFinished{"onPageFinished"};
    AsyncCallback<bool> onCanGoBackResponse{"onCanGoBackResponse"};
    AsyncCallback<Point> onGetPositionResponse{"onGetPositionResponse"};
    AsyncCallback<> onRenderFinished{"onRenderFinished"};
};

} // namespace vosa::host
