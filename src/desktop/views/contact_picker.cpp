/*
 * Shows the contacts of a vCard file as a list and posts the one picked. Each start parses the
 * file anew into contacts_, then hands the row count to the picker; painting and choosing go by an
 * index into that vector. So the vector and the count have to change together.
 */
#include "desktop/views/contact_picker.h"

#include "base/utf8.h"
#include "desktop/services/vcard.h"
#include "desktop/views/view_stack.h"
#include "host/file_handle.h"

namespace vosa::desktop {
namespace {

constexpr Phrase kTitle{"Vali kontakt", "Choose a contact", "Выберите контакт"};
constexpr Phrase kNoContacts{"Kontakte ei ole", "There are no contacts", "Контактов нет"};
constexpr Phrase kNoNumber{"Number puudub", "No number", "Нет номера"};

constexpr double kRowHeight = 76;
constexpr double kTextLeft = 88;
constexpr std::array<host::Rgba, 5> kBadgeColors{theme::kDarkGreen, theme::kOrange, theme::kBlue, rgb(0x9B009B),
                                                 rgb(0xE12364)};

std::string initialOf(const std::string& name) {
    // Cut by characters, not bytes, so that an initial such as Õ stays whole.
    return name.empty() ? "#" : utf8::uppercase(utf8::substr(name, 0, 1));
}

std::string numbersOf(const host::Contact& contact) {
    std::string numbers;
    for (const auto& [type, number] : contact.numbers)
        numbers += (numbers.empty() ? "" : "  ·  ") + number;
    return numbers;
}

} // namespace

ContactPicker::ContactPicker(ViewStack& stack, std::filesystem::path file)
    : Picker(stack, {.title = kTitle, .whenEmpty = kNoContacts, .rowHeight = kRowHeight}), file_(std::move(file)) {}

void ContactPicker::startPickingContact() {
    // A file that cannot be read is parsed as empty text, so it is not reported as an error.
    contacts_ = parseVCards(host::readFile(file_).value_or(""));
    showItems(contacts_.size(), file_.empty() ? "vosa --contacts FILE" : file_.string());
}

void ContactPicker::paintItem(Painter& painter, int index, Rect cell, bool highlighted) {
    const host::Contact& contact = contacts_[index];
    if (highlighted)
        painter.fill(cell, theme::kTint);

    const Point badge{kTextLeft / 2, cell.centre().y};
    // The colours repeat by row, not by contact: row 7 gets the third, as 7 % 5 is 2.
    painter.disc(badge, 24, kBadgeColors[index % kBadgeColors.size()]);
    painter.label({0, cell.y, kTextLeft, cell.height}, initialOf(contact.name),
                  {22, theme::kPaper, Weight::medium, Align::centre});

    const double width = cell.width - kTextLeft - 20;
    painter.label({kTextLeft, cell.y + 12, width, 28}, contact.name, {.size = 21});
    // The name takes 12 to 40 of the row's 76 and the numbers 41 to 63, so kRowHeight and these
    // change together.
    painter.label({kTextLeft, cell.y + 41, width, 22},
                  contact.numbers.empty() ? stack().say(kNoNumber) : numbersOf(contact),
                  {.size = 16, .color = theme::kDim});
    painter.fill({kTextLeft, cell.bottom() - 1, cell.width - kTextLeft, 1}, theme::kTint);
}

void ContactPicker::chosen(std::optional<int> index) {
    // Picking nothing is posted too, as an empty contact.
    onContactPicked.post(stack().events, index ? std::optional(contacts_[*index]) : std::nullopt);
}

} // namespace vosa::desktop
