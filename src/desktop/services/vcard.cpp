#include "desktop/services/vcard.h"

#include "base/c_ptr.h"
#include "base/strings.h"
#include "base/utf8.h"

#include <glib.h>

namespace vosa::desktop {
namespace {

using host::PhoneType;

struct Property {
    std::string name;       // in lower case, less its group
    std::string parameters; // in lower case
    std::string value;
};

bool isQuotedPrintable(std::string_view line) {
    return contains(asciiLower(line.substr(0, line.find(':'))), "quoted-printable");
}

std::vector<std::string> unfoldedLines(std::string_view text) {
    std::vector<std::string> lines{""};
    for (std::string_view line : split(text, '\n')) {
        line.remove_suffix(line.ends_with('\r'));
        if (std::string& last = lines.back(); last.ends_with('=') && isQuotedPrintable(last))
            last.replace(last.size() - 1, 1, line);
        else if (line.starts_with(' ') || line.starts_with('\t'))
            last += line.substr(1);
        else
            lines.emplace_back(line);
    }
    return lines;
}

std::string decoded(std::string_view value, bool quotedPrintable) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const bool hasTwoDigits =
            i + 2 < value.size() && g_ascii_isxdigit(value[i + 1]) && g_ascii_isxdigit(value[i + 2]);
        if (quotedPrintable && value[i] == '=' && hasTwoDigits) {
            text += static_cast<char>(g_ascii_xdigit_value(value[i + 1]) * 16 + g_ascii_xdigit_value(value[i + 2]));
            i += 2;
        } else if (value[i] == '\\' && i + 1 < value.size()) {
            text += g_ascii_tolower(value[++i]) == 'n' ? ' ' : value[i];
        } else {
            text += value[i];
        }
    }
    return utf8::repaired(trim(text));
}

Property parseProperty(std::string_view line) {
    const std::size_t colon = std::min(line.find(':'), line.size());
    const std::string head = asciiLower(line.substr(0, colon));
    const std::string name = head.substr(0, head.find(';'));
    return {name.substr(name.rfind('.') + 1), head.substr(name.size()),
            decoded(line.substr(std::min(colon + 1, line.size())), isQuotedPrintable(line))};
}

PhoneType phoneType(std::string_view parameters) {
    const auto is = [&](std::string_view type) { return contains(parameters, type); };
    const bool work = is("work");
    if (is("fax"))
        return work ? PhoneType::faxWork : is("home") ? PhoneType::faxHome : PhoneType::otherFax;
    if (is("cell"))
        return work ? PhoneType::workMobile : PhoneType::mobile;
    if (is("pager"))
        return work ? PhoneType::workPager : PhoneType::pager;
    if (work || is("home"))
        return work ? PhoneType::work : PhoneType::home;
    return is("car") ? PhoneType::car : is("isdn") ? PhoneType::isdn : is("main") ? PhoneType::main : PhoneType::other;
}

// A contact has one number of each type, so a second one goes under another.
void addNumber(host::Contact& contact, const Property& telephone) {
    const std::string& value = telephone.value;
    const std::string number = value.starts_with("tel:") ? value.substr(4, value.find(';') - 4) : value;
    for (const PhoneType type : {phoneType(telephone.parameters), PhoneType::other, PhoneType::main}) {
        if (number.empty() || contact.numbers.try_emplace(type, number).second)
            return;
    }
}

// From "family;given;...".
std::string givenAndFamily(std::string_view structured) {
    const auto names = split(structured, ';');
    return std::string(trim(fmt::format("{} {}", names.size() > 1 ? names[1] : "", names[0])));
}

std::string sortKey(const host::Contact& contact) {
    return CPtr<char, g_free>(g_utf8_casefold(contact.name.c_str(), -1)).get();
}

} // namespace

std::vector<host::Contact> parseVCards(std::string_view text) {
    std::vector<host::Contact> contacts;
    host::Contact contact;
    for (const std::string& line : unfoldedLines(text)) {
        const Property property = parseProperty(line);
        if (property.name == "fn" && !property.value.empty())
            contact.name = property.value;
        else if (property.name == "n" && contact.name.empty())
            contact.name = givenAndFamily(property.value);
        else if (property.name == "tel")
            addNumber(contact, property);
        else if (property.name == "end" && (!contact.name.empty() || !contact.numbers.empty()))
            contacts.push_back(std::exchange(contact, {}));
    }
    std::ranges::stable_sort(contacts, {}, sortKey);
    return contacts;
}

} // namespace vosa::desktop
