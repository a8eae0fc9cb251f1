/*
 * Turns HTML into positioned lines in three steps: ParagraphBuilder flattens the parsed tree into
 * paragraphs of spans, cleanupWhitespace drops blank spans at both ends of each, and Typesetter
 * breaks the spans into blocks and lines. Boldness is handed down the tree, and a line break
 * travels as a flag on the span after it. A block's x is the width already used on its line, while
 * y runs on through all paragraphs. centreLines is a separate pass over a finished layout.
 */
#include "scene/text/html_renderer.h"

#include "base/strings.h"
#include "base/utf8.h"
#include "host/html.h"

#include <utility>

namespace vosa::scene::html_renderer {
namespace {

constexpr double kParagraphGap = 20;

struct Span {
    std::string text;
    bool bold = false;
    bool onNewLine = false;
};

using Paragraph = std::vector<Span>;

std::string withSingleSpaces(std::string_view text) {
    std::string single;
    for (const char byte : text) {
        // The cast matters for UTF-8 bytes above 127, since isspace is undefined for negative
        // values other than EOF.
        if (!std::isspace(static_cast<unsigned char>(byte)))
            single += byte;
        else if (!single.ends_with(' '))
            single += ' ';
    }
    return single;
}

class ParagraphBuilder {
public:
    std::vector<Paragraph> processAllElements(const host::HtmlNode& root) {
        processElement(root, false);
        return std::move(paragraphs_);
    }

private:
    void processElement(const host::HtmlNode& element, bool bold) {
        bold |= element.tag == "strong" || element.tag == "em" || element.tag == "b";
        if (element.tag == "p")
            paragraphs_.emplace_back();
        // A break waits for the next span, which carries it as onNewLine. Of two in a row, the
        // second first adds an empty span for the one before, which becomes a blank line.
        if (element.tag == "br") {
            if (breakPending_)
                addSpan("", bold);
            breakPending_ = true;
        }
        for (const host::HtmlNode& child : element.children) {
            if (child.isText())
                addSpan(child.text, bold);
            else
                processElement(child, bold);
        }
    }

    void addSpan(std::string text, bool bold) {
        if (paragraphs_.empty())
            paragraphs_.emplace_back();
        paragraphs_.back().push_back({std::move(text), bold, std::exchange(breakPending_, false)});
    }

    std::vector<Paragraph> paragraphs_;
    bool breakPending_ = false;
};

void cleanupWhitespace(Paragraph& spans) {
    // Blank spans that start a new line are kept, as they stand for blank lines.
    const auto isFiller = [](const Span& span) { return !span.onNewLine && trim(span.text).empty(); };
    spans.erase(spans.begin(), std::ranges::find_if_not(spans, isFiller));
    while (!spans.empty() && isFiller(spans.back()))
        spans.pop_back();
}

// The bytes of the whole words that fit, with the space after the last one, which may stick out.
std::size_t fitWordsToLine(std::string_view text, double width, const host::Font& font, double fontSize) {
    std::size_t count = 0;
    while (width > 0 && count < text.size()) {
        // For "ab cd" the first turn measures "ab" and counts 3 bytes, space included; if "ab cd"
        // is then too wide, 3 is returned. Searching from count + 1 steps over a leading space.
        const std::size_t wordEnd = std::min(text.find(' ', count + 1), text.size());
        if (host::measureSubText(text, 0, wordEnd, font, fontSize).width > width)
            break;
        count = std::min(wordEnd + 1, text.size());
    }
    return count;
}

// The bytes of the first word's characters that fit. One is taken however narrow the line is.
std::size_t getCharCount(std::string_view text, double width, const host::Font& font, double fontSize) {
    const std::string_view word = text.substr(0, std::min(text.find(' '), text.size()) + 1);
    return std::max(host::getCharacterCount(word, font, fontSize, width), utf8::substr(text, 0, 1).size());
}

// Sets paragraphs line by line, down from the first baseline.
class Typesetter {
public:
    explicit Typesetter(const Options& options) : options_(options), y_(options.textSize) {}

    TextLayout layoutText(const std::vector<Paragraph>& paragraphs) {
        for (const Paragraph& paragraph : paragraphs) {
            y_ += &paragraph == &paragraphs.front() ? 0 : kParagraphGap;
            layoutParagraph(paragraph);
        }
        // With textSize 12, lineSpacing 1 and text no higher than 12, two paragraphs of one line
        // have their baselines at 12 and 44 (12 + 12 + 20), and the height is 56.
        return {std::move(lines_), options_.layoutWidth, y_};
    }

private:
    void layoutParagraph(const Paragraph& spans) {
        line_.height = options_.textSize;
        for (std::size_t i = 0; i < spans.size(); ++i) {
            const host::Font& font = spans[i].bold ? options_.contentFonts.bold : options_.contentFonts.regular;
            // No second break where the span before, with no break of its own, left the line
            // empty: wrapping has already begun a new one.
            if (spans[i].onNewLine && (i == 0 || !line_.blocks.empty() || spans[i - 1].onNewLine))
                breakLine(font);
            layoutSpan(spans[i].text, font);
        }
        closeLine();
    }

    void breakLine(const host::Font& font) {
        // Only a paragraph's first line starts out with a height, so a blank one further down
        // takes that of a letter.
        if (line_.height == 0)
            line_.height = host::measureText("M", font, options_.textSize).height;
        if (line_.blocks.empty())
            addBlock("", font);
        closeLine();
    }

    void layoutSpan(std::string_view rest, const host::Font& font) {
        while (true) {
            rest.remove_prefix(line_.blocks.empty() && rest.starts_with(' '));
            if (rest.empty())
                return;
            // Each turn uses up bytes or closes a filled line, so the loop ends: a word that does
            // not fit is tried again on an empty line, and is split by characters only there.
            std::size_t count = fitWordsToLine(rest, options_.layoutWidth - line_.width, font, options_.textSize);
            if (count == 0 && line_.blocks.empty())
                count = getCharCount(rest, options_.layoutWidth, font, options_.textSize);
            if (count > 0)
                addBlock(rest.substr(0, count), font);
            rest.remove_prefix(count);
            if (!rest.empty())
                closeLine();
        }
    }

    void addBlock(std::string_view text, const host::Font& font) {
        const host::TextMetrics metrics = host::measureText(text, font, options_.textSize);
        line_.blocks.push_back({std::string(text), line_.width, y_, font, options_.textSize});
        line_.width += metrics.width;
        line_.height = std::max<double>(line_.height, metrics.height);
        line_.ascent = std::max<double>(line_.ascent, metrics.baseline);
    }

    void closeLine() {
        line_.y = y_;
        // lineSpacing stretches the step to the next baseline, not the line's stored height.
        y_ += line_.height * options_.lineSpacing;
        lines_.push_back(std::exchange(line_, {}));
    }

    const Options& options_;
    std::vector<Line> lines_;
    Line line_;
    double y_;
};

} // namespace

TextLayout renderHtml(std::string_view htmlText, const Options& options) {
    auto paragraphs = ParagraphBuilder().processAllElements(host::parseHtml(withSingleSpaces(htmlText)));
    std::ranges::for_each(paragraphs, cleanupWhitespace);
    return Typesetter(options).layoutText(paragraphs);
}

void centreLines(TextLayout& layout) {
    for (Line& line : layout.lines) {
        if (line.blocks.empty())
            continue;
        const Block& last = line.blocks.back();
        // Trailing spaces take no room: with a width of 100, a last block at 40 and 30 of ink,
        // spare is 30 and the line moves by 15. A line wider than the layout stays put.
        const std::string_view inked = std::string_view(last.text).substr(0, last.text.find_last_not_of(' ') + 1);
        const double spare = layout.width - last.x - host::measureText(inked, last.font, last.fontSize).width;
        for (Block& block : line.blocks)
            block.x += std::max(spare, 0.0) / 2;
    }
}

} // namespace vosa::scene::html_renderer
