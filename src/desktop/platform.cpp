/*
 * Makes factories for the text renderers; they hold this platform, and the web one also the event
 * queue, by reference, so both must outlive the factories.
 */
#include "desktop/platform.h"

#include "desktop/text/pango_text_view_render.h"
#include "desktop/text/pango_webkit_render.h"

namespace vosa::desktop {

host::Factory<host::TextViewRender> Platform::textViewRenders() {
    return [this] { return std::make_unique<PangoTextViewRender>(fonts); };
}

host::Factory<host::WebkitRender> Platform::webkitRenders(host::EventQueue& events) {
    return [this, &events] { return std::make_unique<PangoWebkitRender>(fonts, events); };
}

} // namespace vosa::desktop
