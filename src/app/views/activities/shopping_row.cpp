/*
 * Builds a row's content when it is loaded and drops it when it is unloaded. The texts can be made
 * ahead by `prepare_content`, and loading takes those over if they still match the item. The tick
 * works on `tickItem_`, which starts as `item` and may be swapped for another copy by
 * `showStatusOf`. A tap writes to that copy, makes it the row's `item` and hands it to `ticked`.
 * `swipeable_` and `tick_` are null while the row is not loaded, so code that can run then tests
 * them first.
 */
#include "app/views/activities/shopping_row.h"

#include "app/views/activities/parts.h"
#include "data/data_manager.h"

namespace vosa::app::activities {
namespace {

constexpr double kDeleteBoxWidth = 130;
constexpr double kDeafMargin = 100;

constexpr double kTextGap = 20;
constexpr double kTextWidth = 295;
constexpr double kTextSize = 24;
constexpr double kLongTextSize = 18;
constexpr double kTallestText = 50;
constexpr double kDateSize = 14;
constexpr double kDateGap = 2;

// It is placed by its centre, with the date under it. What is typed here fits on a line. A longer text from elsewhere
// gets two smaller ones, and is cut short after those. Each try is only laid out, and the one that fits is drawn: the
// picture is as high as its lines.
std::shared_ptr<widgets::Text> makeItemText(std::string_view content) {
    widgets::TextStyle style{.width = kTextWidth, .fontsize = kTextSize, .font = fonts().helvetica_light};
    const widgets::TextFrame frame{.middle = true};
    // Escaping shows the user's text as it was typed. The cut below works on the unescaped text,
    // so it cannot split an escape.
    const std::string rich = escapeRichText(content);
    auto text = widgets::layOutText(rich, style, frame);
    if (text.height() > kTallestText) {
        style.fontsize = kLongTextSize;
        text = widgets::layOutText(rich, style, frame);
        // Each try keeps nine tenths of the last, rounded down: 40 characters become 36, then 32,
        // then 28. Rounding takes 1 to 0, so the loop ends even if nothing fits.
        for (std::size_t kept = utf8::length(content); kept > 0 && text.height() > kTallestText;) {
            kept = kept * 9 / 10;
            text = widgets::layOutText(escapeRichText(utf8::substr(content, 0, kept)) + "…", style, frame);
        }
    }
    return createText(std::move(text));
}

} // namespace

ShoppingRow::ShoppingRow(Ref<ShoppingItem> item, const Look& look)
    : Node("shopping row", {screenWidth() + kDeleteBoxWidth, kHeight}), item(std::move(item)), look_(look) {
    // Scrolling moves the row, so this is tested again and again, not once on loading. With
    // `screenBottom()` at 480, the row can be swiped while its centre is less than 380 from the
    // middle.
    postStep = [this] {
        if (swipeable_ && look_.deafNearEdges)
            swipeable_->active = std::abs(absolutey()) < screenBottom() - kDeafMargin;
    };
}

void ShoppingRow::load_content() {
    loaded = true;
    swipeable_ =
        add<SlidingRow>(SlidingRow::Options{.height = kHeight, .boxWidth = kDeleteBoxWidth, .follow = look_.follow});
    addBand(*swipeable_, kRowBand);
    addTexts(addFace(*swipeable_, item->createdBy)->right() + kTextGap);
    addDeleteButton();
    if (look_.swipeHint)
        addSwipeHint(*swipeable_);
    addTick();
    addShadow(*this);
}

// The texts are what costs a row's loading most: their layout and their pictures.
bool ShoppingRow::prepare_content() {
    // False says that there was nothing left to make.
    if (loaded || prepared_)
        return false;
    prepared_ = makeTexts();
    return true;
}

// Texts made ahead are dropped too. The next load starts the tick from `item` again, so a copy
// given to `showStatusOf` and never tapped is forgotten here.
void ShoppingRow::unload_content() {
    loaded = false;
    prepared_.reset();
    detachChildren();
    swipeable_ = nullptr;
    tick_ = nullptr;
    tickItem_ = nullptr;
}

// `item` stays as it is until a tap. The copy itself is changed: if it is not done, it loses its
// `modifiedBy`.
void ShoppingRow::showStatusOf(const Ref<ShoppingItem>& copy) {
    if (!tick_)
        return;
    tickItem_ = copy;
    if (!isDone(*copy))
        copy->modifiedBy.reset();
    tick_->changeStatus(isDone(*copy));
}

std::string ShoppingRow::dateText() const {
    return item->createdAt ? formatLocalTime(*item->createdAt, "%d-%m-%Y") : "";
}

ShoppingRow::Texts ShoppingRow::makeTexts() const {
    std::string content = item->content.value_or("");
    std::string date = dateText();
    const auto shown = makeItemText(content);
    const auto label = make<scene::Label>(date, kDateSize, fonts().helvetica_regular, kCaptionColor);
    return {.content = std::move(content), .date = std::move(date), .item = shown, .dateLabel = label};
}

// A poll may have brought a new copy of the item since the texts were made ahead.
void ShoppingRow::addTexts(double left) {
    const bool current = prepared_ && prepared_->content == item->content.value_or("") && prepared_->date == dateText();
    // Taken out of `prepared_`, these nodes cannot be used for a second load. Stale ones are
    // dropped just below.
    const Texts texts = current ? *std::exchange(prepared_, std::nullopt) : makeTexts();
    prepared_.reset();
    const auto text = swipeable_->add(texts.item);
    const auto date = swipeable_->add(texts.dateLabel);
    text->setLeft(left);
    date->setLeft(left);
    // Text and date are centred as one block. With heights of 30 and 16, the text runs from -24 to
    // 6 and the date from 8 to 24.
    text->setTop(-(text->height() + kDateGap + date->height()) / 2);
    date->setTop(text->bottom() + kDateGap);
}

void ShoppingRow::addDeleteButton() {
    Node& box = *swipeable_->box;
    addBand(box, kActionBand);
    const auto button = box.add<widgets::Button>(look_.deleteIcon);
    button->identifier = "delete item";
    button->setScale(look_.deleteIconScale);
    button->position.y = look_.deleteIconY;
    button->click = guarded([this] { deleteTapped(); });
}

void ShoppingRow::addTick() {
    tickItem_ = item;
    if (!isDone(*item))
        item->modifiedBy.reset();
    const auto me = data::manager().people.getMe();
    tick_ =
        swipeable_->add<widgets::Tick>(widgets::Tick::Options{.done = isDone(*item),
                                                              .ownColor = me ? me->color : std::nullopt,
                                                              .modifiedBy = guarded([this] { return whoTicked(); })});
    tick_->setRight(screenRight() - kEdgeMargin);
    tick_->hasClicked = guarded([this](bool done) {
        // `tickItem_` is read at the tap, as it may no longer be the copy that the tick was built
        // with.
        setDone(*tickItem_, done);
        item = tickItem_;
        ticked(item);
    });
}

// A `modifiedBy` that matches no known user gives no colour.
widgets::Tick::Member ShoppingRow::whoTicked() const {
    const data::People& people = data::manager().people;
    const auto member = people.getUser(tickItem_->modifiedBy);
    return {.color = member ? member->color : std::nullopt, .isMe = data::same(tickItem_->modifiedBy, people.myId())};
}

} // namespace vosa::app::activities
