#include "app/views/activities/message_row.h"

#include "app/views/activities/parts.h"
#include "data/data_manager.h"
#include "scene/circle.h"

#include <numbers>

namespace vosa::app::activities {
namespace {

using data::MessageItem, data::Receipt;

constexpr double kTextWidth = 300;
constexpr double kTextSize = 24;
constexpr double kRoomAroundText = 80;
constexpr double kRoomPerTextHeight = 0.04;

constexpr double kFaceTop = 12;
constexpr double kTextGap = 25;
constexpr double kTimeSize = 14;
constexpr double kTimeTop = 18;
constexpr double kTextTop = 52;
constexpr double kQuoteAlpha = 0.6;
constexpr double kQuoteGap = 8;

constexpr Size kDotSize{12, 12};
constexpr double kDotsBelowFace = 14;
constexpr double kDotStep = 16;
constexpr double kDotLineStep = 25;
constexpr std::size_t kCentredDots = 4;
constexpr std::size_t kBreakAtEvery = 5;
constexpr double kTallestWithOneDotLine = 125;

// A dot as dark as the row would not tell solid from hollow.
constexpr double kTooDark = 0.5; // the sum of its channels
constexpr Color kDarkestDot = rgb(0x777777);

// Rows that load in the same frame draw their dots in different ones.
constexpr Duration kLeastDotDelay = 60ms;
constexpr Duration kDotDelaySpread = 40ms;

widgets::TextStyle textStyle() {
    return {.width = kTextWidth, .fontsize = kTextSize, .font = fonts().helvetica_light};
}

double lineWidth(const MessageItem& message) {
    return host::measureText(widgets::plainText(message.content.value_or("")), fonts().helvetica_light, kTextSize)
        .width;
}

double rowHeight(const MessageItem& message) {
    const std::string text = message.content.value_or("");
    const double width = lineWidth(message);
    if (width <= kTextWidth && widgets::plainText(text).find('\n') == std::string::npos)
        return kTextSize * (1.5 + width / kTextWidth) + kRoomAroundText;
    return widgets::textHeight(text, textStyle()) * (1 + kRoomPerTextHeight) + kRoomAroundText;
}

Color dotColor(const data::Person& member) {
    const Color color = member.color.value_or(kWhite);
    return color.red + color.green + color.blue < kTooDark ? kDarkestDot : color;
}

bool hasRead(const MessageItem& message, const data::Person& member) {
    return std::ranges::any_of(data::orEmpty(message.messageLogs), [&](const Ref<Receipt>& receipt) {
        return receipt->status == "READ" && data::same(receipt->deviceId, member.id);
    });
}

bool listsThisPhone(const MessageItem& message) {
    const auto device = data::manager().people.getMyDevice();
    return device && std::ranges::any_of(data::orEmpty(message.messageLogs), [&](const Ref<Receipt>& receipt) {
               return data::same(receipt->deviceId, device->id);
           });
}

} // namespace

MessageRow::MessageRow(Ref<MessageItem> message, List<data::Person> family)
    : Node("message row", {screenWidth(), rowHeight(*message)}), message_(std::move(message)),
      family_(std::move(family)) {}

void MessageRow::setMessage(Ref<MessageItem> message) {
    const auto former = std::exchange(message_, std::move(message));
    if (!loaded)
        return;
    if (former->content != message_->content)
        unload_content();
    else if (data::orEmpty(former->messageLogs).size() != data::orEmpty(message_->messageLogs).size())
        drawDots();
}

void MessageRow::load_content() {
    loaded = true;
    isinView();

    addBand(*this, kRowBand);
    addShadow(*this);
    const auto face = addFace(*this, message_->createdBy);
    face->setTop(-height() / 2 + kFaceTop);
    addText(face->right() + kTextGap);
    dots_ = add<Node>("dots");
    dots_->moveTo(face->x(), face->bottom() + kDotsBelowFace);
    anim.after(kLeastDotDelay + kDotDelaySpread * host::sys().random(), [this] { drawDots(); });
}

void MessageRow::unload_content() {
    loaded = false;
    anim.stop();
    detachChildren();
    dots_ = nullptr;
}

void MessageRow::isinView() {
    if (!selfseen && isGatewayId(message_->id))
        receiptDue();
}

void MessageRow::addText(double left) {
    const auto time =
        add<scene::Label>(message_->createdAt ? formatLocalTime(*message_->createdAt, "%d-%m-%Y %H:%M") : "", kTimeSize,
                          fonts().helvetica_regular, kCaptionColor);
    time->setLeft(left);
    time->setTop(-height() / 2 + kTimeTop);

    const auto opening = add<scene::Image>("icons/quote.png");
    const auto text = add(createText(message_->content.value_or(""), textStyle()));
    const auto closing = add<scene::Image>("icons/quote.png");
    opening->setLeft(left);
    text->setLeft(opening->right() + kQuoteGap);
    text->setTop(-height() / 2 + kTextTop);
    opening->position.y = text->top() + kQuoteGap / 2;
    closing->setLeft(text->left() + std::min(lineWidth(*message_), kTextWidth) + kQuoteGap);
    closing->position.y = text->bottom() - kQuoteGap / 2;
    closing->rotate.z = std::numbers::pi;
    opening->alpha = closing->alpha = kQuoteAlpha;
}

void MessageRow::drawDots() {
    selfseen = selfseen || listsThisPhone(*message_);

    dots_->detachChildren();
    const double lineStart = -(static_cast<double>(std::min(family_.size(), kCentredDots)) - 1) / 2 * kDotStep;
    Point place{lineStart, 0};
    std::size_t number = 0;
    for (const auto& member : family_) {
        if (++number % kBreakAtEvery == 0 && height() > kTallestWithOneDotLine)
            place = {lineStart, place.y + kDotLineStep};
        const Color color = dotColor(*member);
        const std::shared_ptr<Node> dot = hasRead(*message_, *member)
                                              ? dots_->add<scene::Circle>("read", kDotSize, color)
                                              : dots_->add<scene::CircleOutline>("unread", kDotSize, color);
        dot->moveTo(place.x, place.y);
        place.x += kDotStep;
    }
}

} // namespace vosa::app::activities
