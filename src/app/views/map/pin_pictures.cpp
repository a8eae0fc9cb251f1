#include "app/views/map/pin_pictures.h"

#include "app/faces.h"
#include "app/geofence_types.h"
#include "app/views/map/map_form.h"
#include "data/member_colors.h"
#include "scene/text/text_renderer.h"

namespace vosa::app {
namespace {

using host::Bitmap;

// All measures are in the pixels of a screen this wide.
constexpr double kDesignWidth = 1080;

constexpr Size kMemberCanvas{200, 275};
constexpr Point kPinAt{0, 25};
constexpr double kDiscSide = 107;
constexpr Point kDiscAt{26, 50};
constexpr double kInitialsSize = 48;
constexpr double kInitialsPadding = 6;
constexpr double kCropSide = 300;
constexpr Point kCropCentre{150, 200};

constexpr Size kLeastFenceCanvas{160, 250};
constexpr double kLabelSize = 44;
constexpr int kUnknownTypeIcon = 6;
constexpr double kIosFenceDivisor = 0.75;

constexpr host::Shadow kShadow{.radius = 4, .dy = 5, .color = host::kOpaqueBlack};
constexpr host::Shadow kIosShadow{.radius = 8, .dy = -5, .color = host::kOpaqueBlack};
constexpr double kIosTopPadShare = 0.25;
constexpr double kIosBottomPad = 5;

Bitmap required(Result<Bitmap> bitmap) {
    if (!bitmap)
        throw std::runtime_error("Could not draw a map pin: " + bitmap.error());
    return std::move(*bitmap);
}

Bitmap blank(Size size) {
    return required(Bitmap::newWithSize(size.width, size.height));
}

void draw(Bitmap& canvas, const Bitmap& picture, Point topLeft) {
    canvas = required(canvas.overlay(picture, topLeft));
}

void drawCentred(Bitmap& canvas, const Bitmap& picture, double top) {
    draw(canvas, picture, {(canvas.width() - picture.width()) / 2.0, top});
}

// Never to nothing, however small the window.
PinPicture scaledToScreen(const Bitmap& pin, double extra = 1) {
    const double factor = host::layout().layoutWidth / kDesignWidth * extra;
    Bitmap icon = required(pin.scale(std::max(pin.width() * factor, 1.0), std::max(pin.height() * factor, 1.0)));
    // The host takes an icon to be as large as its pixels at this scale, unless a side has less than a pixel here; then
    // the icon keeps the size in layout units that it stands for.
    if (pin.width() * factor >= 1 && pin.height() * factor >= 1)
        return {std::move(icon), {}};
    const double units = scene::screenWidth() / kDesignWidth * extra;
    return {std::move(icon), {pin.width() * units, pin.height() * units}};
}

Result<Bitmap> drawText(std::string_view text, scene::RichTextStyle style, const host::Shadow& shadow) {
    style.bgColor = host::kTransparent;
    style.font.bold = style.font.regular;
    style.gravity = scene::Gravity::centre;
    const auto picture = scene::textRenderer().renderHtmlWithShadow(escapeRichText(text), style);
    if (!picture)
        return failure(picture);

    const double top = host::isIos() ? style.textSize * kIosTopPadShare : 0;
    const double bottom = host::isIos() ? kIosBottomPad : 0;
    auto bitmap = Bitmap::newWithSize(style.pixelWidth, top + (*picture)->getHeight() + bottom);
    if (bitmap)
        (*picture)->renderToBitmapWithShadow(*bitmap, 0, top, shadow);
    return bitmap;
}

Bitmap initialsDisc(const data::Person& member) {
    Bitmap disc = blank({kDiscSide, kDiscSide});
    disc.clear(member.color.value_or(data::kMemberColors.front()));

    const std::string initials = initialsOf(member.name.value_or(""));
    if (initials.empty())
        return disc;
    const double width = 2 * (kInitialsPadding + host::measureText(initials, fonts().heading, kInitialsSize / 2).width);
    const scene::RichTextStyle style{
        .pixelWidth = width, .fgColor = inkOn(member.color), .textSize = kInitialsSize, .font = fonts().heading};
    if (const auto text = drawText(initials, style, {}))
        drawCentred(disc, *text, mapForm().initialsTop);
    return disc;
}

Result<Bitmap> photoDisc(const data::Person& member) {
    const auto photo = loadFacePhoto(member);
    if (!photo)
        return photo;
    const data::Placement& face = *member.bg->face;
    const auto scaled = photo->scale(photo->width() * face.scale.value_or(1), photo->height() * face.scale.value_or(1));
    if (!scaled)
        return scaled;

    Bitmap crop = blank({kCropSide, kCropSide});
    const Point centre = kCropCentre + Point{face.x.value_or(0), face.y.value_or(0)};
    draw(crop, *scaled, centre - Point{scaled->width() / 2.0, scaled->height() / 2.0});
    return crop.scale(kDiscSide, kDiscSide);
}

Result<Bitmap> drawLabel(const std::string& name) {
    if (name.empty())
        return failure("No name");
    const double width = mapForm().labelPadding + host::measureText(name, fonts().helvetica_light, kLabelSize).width;
    return drawMapText(name, width, kLabelSize, kWhite);
}

} // namespace

PinPicture drawUserMarker(const data::Person& member, Warning warning) {
    Bitmap pin = required(host::loadBitmap(fmt::format("map/user_icon_{}.png", data::getColorId(member.color))));
    if (warning == Warning::shown) {
        const Bitmap badge = required(host::loadBitmap("map/loc_warning.png"));
        draw(pin, badge, {static_cast<double>(pin.width() - badge.width()), 0});
    }

    Bitmap canvas = blank(kMemberCanvas);
    const auto photo = photoDisc(member);
    draw(canvas, photo ? *photo : initialsDisc(member), kDiscAt);
    draw(canvas, pin, kPinAt);
    return scaledToScreen(canvas);
}

PinPicture drawGeofenceIcon(const data::Geofence& fence) {
    const int number = geofenceIconNumber(fence.type.value_or("")).value_or(kUnknownTypeIcon);
    const Bitmap icon = required(host::loadBitmap(fmt::format("map/marker_{}.png", number)));
    const auto label = drawLabel(fence.name.value_or(""));

    Bitmap canvas = blank({std::max<double>(label ? label->width() : 0, kLeastFenceCanvas.width),
                           std::max<double>(label ? label->height() : 0, kLeastFenceCanvas.height)});
    drawCentred(canvas, icon, 0);
    if (label)
        drawCentred(canvas, *label, icon.height() + mapForm().labelGap);
    return scaledToScreen(canvas, host::isIos() ? host::layout().layoutScale.x / kIosFenceDivisor : 1);
}

PinPicture drawEmptyMarker() {
    return scaledToScreen(required(host::loadBitmap("map/empty_marker.png")));
}

Result<Bitmap> drawMapText(std::string_view text, double width, double fontsize, Color color) {
    return drawText(text,
                    {.pixelWidth = width, .fgColor = color, .textSize = fontsize, .font = fonts().helvetica_light},
                    host::isIos() ? kIosShadow : kShadow);
}

} // namespace vosa::app
