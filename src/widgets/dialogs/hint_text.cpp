/*
 * Builds the node for a hint's words and, if there are tags, places each paragraph's icon to the
 * left of it. The words are laid out as one text with the tags taken out; addIcons then measures
 * the paragraphs one by one, with the same style and frame, to find the height at which each icon
 * belongs.
 */
#include "widgets/dialogs/hint_text.h"

#include "base/strings.h"
#include "widgets/fonts.h"
#include "widgets/text.h"

namespace vosa::widgets {
namespace {

// The short form marks where a paragraph with an icon begins; only the long one, closed by a
// bracket, is taken out as a tag.
constexpr std::string_view kTagStart = "[IMG";
constexpr std::string_view kTagOpening = "[IMG=";

constexpr double kMargins = 100;
constexpr double kIconColumn = 50;
constexpr double kTextShift = 20;
constexpr double kIconOffset = 30;

struct Untagged {
    std::string text;
    std::string firstIcon; // empty when there is none
};

Untagged withoutTags(std::string_view text) {
    Untagged result;
    for (;;) {
        const auto start = text.find(kTagOpening);
        // Without an opening, start is npos and this search fails too, so the one test below
        // covers both a missing and an unclosed tag.
        const auto end = text.find(']', start);
        if (end == std::string_view::npos)
            break;
        const auto name = text.substr(start + kTagOpening.size(), end - start - kTagOpening.size());
        // A tag without a name, "[IMG=]", stays in the text as it is.
        result.text += text.substr(0, name.empty() ? end + 1 : start);
        if (result.firstIcon.empty())
            result.firstIcon = name;
        text.remove_prefix(end + 1);
    }
    result.text += text;
    return result;
}

void addIcons(scene::Node& block, std::string_view text, const TextStyle& style, const TextFrame& frame) {
    std::vector<std::shared_ptr<scene::Image>> icons;
    double height = 0;
    while (contains(text, kTagStart)) {
        // The search skips the tag at the front, so a segment runs up to the next tag, or to the
        // end of the text after the last one.
        const auto segment = text.substr(0, text.find(kTagStart, kTagStart.size()));
        text.remove_prefix(segment.size());

        const auto [words, icon] = withoutTags(segment);
        if (!icon.empty()) {
            const auto& image = icons.emplace_back(block.add<scene::Image>(icon));
            image->moveTo(-style.width / 2 - kIconOffset, height + image->height() / 2);
        }
        // The mark holds open the empty line that ends a paragraph.
        height += textHeight(replaceAll(words, "<br><br>", "<br>") + "|", style, frame);
    }
    // The total is known only now. Paragraphs of 60 and 30 put the icons' tops at 0 and 60, and
    // moving up by 45 makes them -45 and 15, around the block's middle.
    for (const auto& icon : icons)
        icon->position.y -= height / 2;
}

} // namespace

std::shared_ptr<scene::Node> createHintText(std::string_view text, double fontsize, const host::Font& font) {
    const bool hasIcons = contains(text, kTagStart);
    const TextStyle style{.width = scene::screenWidth() - kMargins - (hasIcons ? kIconColumn : 0),
                          .fontsize = fontsize,
                          .font = font,
                          .sharpen = isDenseScreen() ? Sharpen::whenSmall : Sharpen::never};
    TextFrame frame = centredFrame();
    frame.band = fontsize / style.scale();
    if (hasIcons)
        frame.align = TextFrame::Align::left;

    auto block = scene::make<scene::Node>("hint text");
    const auto words = block->add<Text>(withoutTags(text).text, style, frame);
    if (hasIcons) {
        words->position.x = kTextShift;
        addIcons(*block, text, style, frame);
    }
    return block;
}

} // namespace vosa::widgets
