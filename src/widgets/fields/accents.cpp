/*
 * Finds the plain letter for an accented or Cyrillic one by searching a fixed table, row by row.
 * CursorField::fixAccent uses the answer to recognise a plain letter that was sent just before its
 * accented form.
 */
#include "widgets/fields/accents.h"

#include "base/strings.h"
#include "base/utf8.h"

namespace vosa::widgets {
namespace {

// One row of the table: `letters` is a run of UTF-8 letters without separators, each of which
// leads to `base`. Case is kept for the accented Latin letters, but most Cyrillic capitals stand
// in the row of the small letter, so Б gives "b" while Ё gives "E".
struct Variations {
    std::string_view base;
    std::string_view letters;
};

// Letters that are spelled with two or more plain ones, such as ß and ж, have no base letter.
constexpr Variations kVariations[] = {{"a", "áàăâåãąāäæаА"},
                                      {"A", "ÁÀĂÂÅÃĄĀÄÆ"},
                                      {"b", "ḃбБ"},
                                      {"B", "Ḃ"},
                                      {"c", "ćĉčċçцЦ"},
                                      {"C", "ĆĈČĊÇ"},
                                      {"d", "ďḋđдД"},
                                      {"D", "ĎḊĐ"},
                                      {"e", "éèĕêěëėęēеёэЭ"},
                                      {"E", "ÉÈĔÊĚËĖĘĒЕЁ"},
                                      {"f", "ḟƒфФ"},
                                      {"F", "ḞƑ"},
                                      {"g", "ğĝġģгГ"},
                                      {"G", "ĞĜĠĢ"},
                                      {"h", "ĥħхХ"},
                                      {"H", "ĤĦ"},
                                      {"i", "íìîïĩįīиИ"},
                                      {"I", "ÍÌÎÏĨĮĪ"},
                                      {"j", "ĵйЙ"},
                                      {"J", "Ĵ"},
                                      {"k", "ķкК"},
                                      {"K", "Ķ"},
                                      {"l", "ĺľļłлЛ"},
                                      {"L", "ĹĽĻŁ"},
                                      {"m", "ṁмМ"},
                                      {"M", "Ṁ"},
                                      {"n", "ńňñņнН"},
                                      {"N", "ŃŇÑŅ"},
                                      {"o", "óòôőõøōơöоО"},
                                      {"O", "ÓÒÔŐÕØŌƠÖ"},
                                      {"p", "ṗпП"},
                                      {"P", "Ṗ"},
                                      {"r", "ŕřŗрР"},
                                      {"R", "ŔŘŖ"},
                                      {"s", "śŝšṡşșсС"},
                                      {"S", "ŚŜŠṠŞȘ"},
                                      {"t", "ťṫţțŧтТ"},
                                      {"T", "ŤṪŢȚŦ"},
                                      {"u", "úùŭûůűũųūưüµуУ"},
                                      {"U", "ÚÙŬÛŮŰŨŲŪƯÜ"},
                                      {"v", "вВ"},
                                      {"w", "ẃẁŵẅ"},
                                      {"W", "ẂẀŴẄ"},
                                      {"y", "ýỳŷÿыЫ"},
                                      {"Y", "ÝỲŶŸ"},
                                      {"z", "źžżзЗ"},
                                      {"Z", "ŹŽŻ"}};

} // namespace

std::string_view baseLetter(std::string_view letter) {
    // The search below looks for a piece of text, so the length has to be checked first: an empty
    // text would be found in the first row and give "a", and two neighbouring letters such as "áà"
    // would match as well.
    if (utf8::length(letter) != 1)
        return {};
    for (const auto& [base, letters] : kVariations) {
        // A whole UTF-8 letter cannot match in the middle of another one, so searching the bytes
        // is enough. The view returned points into the constant table and stays valid.
        if (contains(letters, letter))
            return base;
    }
    // A letter in no row, such as ж, ends here, and so does a plain one, since the rows do not
    // list their own base.
    return {};
}

} // namespace vosa::widgets
