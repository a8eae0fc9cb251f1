#include "host/html.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace vosa::host {
namespace {

// The count of elements that stand open as an HTML parser reads a page, followed tag by tag, with what the parser
// closes and opens again of its own accord: implied ends, the formatting elements that it remembers and reopens, no
// more than three of them alike, and the adoption of those that a block ends. Where this model and the parser could
// still part it mostly keeps open what the parser may have closed, so that the parser's tree is never much deeper
// than the model says, and an ordinary page, however sloppy, stays far below the bound.

using Names = std::initializer_list<std::string_view>;

bool among(std::string_view name, Names names) {
    return std::ranges::find(names, name) != names.end();
}

bool isHeading(std::string_view name) {
    return among(name, {"h1", "h2", "h3", "h4", "h5", "h6"});
}

bool isVoid(std::string_view name) {
    return among(name, {"area", "base",  "basefont", "bgsound", "br",   "col",  "embed", "frame",  "hr",    "image",
                        "img",  "input", "isindex",  "keygen",  "link", "meta", "param", "source", "track", "wbr"});
}

bool isTablePart(std::string_view name) {
    return among(name, {"caption", "col", "colgroup", "tbody", "td", "tfoot", "th", "thead", "tr"});
}

// Those that the parser reads text into, up to their end tag.
bool holdsRawText(std::string_view name) {
    return among(name, {"iframe", "noembed", "noframes", "plaintext", "script", "style", "textarea", "title", "xmp"});
}

// Start tags that close an open paragraph.
bool closesParagraph(std::string_view name) {
    return isHeading(name) ||
           among(name, {"address",   "article", "aside",    "blockquote", "center", "dd",     "dir",  "div",
                        "dl",        "dt",      "fieldset", "figcaption", "figure", "footer", "form", "header",
                        "hgroup",    "hr",      "li",       "listing",    "menu",   "nav",    "ol",   "p",
                        "plaintext", "pre",     "section",  "ul",         "xmp"});
}

// End tags that close whatever stands open above their element, as far as a scope reaches.
bool closesInScope(std::string_view name) {
    return isHeading(name) ||
           among(name, {"address", "applet", "article", "aside",   "blockquote", "button",     "center", "dd",
                        "dir",     "div",    "dl",      "dt",      "fieldset",   "figcaption", "figure", "footer",
                        "header",  "hgroup", "li",      "listing", "marquee",    "menu",       "nav",    "object",
                        "ol",      "p",      "pre",     "section", "ul"});
}

// Start tags that end foreign content.
bool breaksOut(std::string_view name) {
    return isHeading(name) ||
           among(name, {"b",      "big",  "blockquote", "body",  "br",  "center", "code", "dd",    "div",     "dl",
                        "dt",     "em",   "embed",      "head",  "hr",  "i",      "img",  "li",    "listing", "menu",
                        "meta",   "nobr", "ol",         "p",     "pre", "ruby",   "s",    "small", "span",    "strong",
                        "strike", "sub",  "sup",        "table", "tt",  "u",      "ul",   "var"});
}

enum class Space : std::uint8_t { html, svg, math };

struct Open {
    std::string name;
    Space space = Space::html;
    bool special = false;     // ends the parser's walk up the tree for most end tags
    bool boundary = false;    // of a scope
    bool marker = false;      // where the parser stops remembering formatting elements
    bool integration = false; // a foreign element whose content is HTML
    bool formatting = false;
    // A formatting element closed along with another. The parser opens it again before the next text.
    bool remembered = false;
    bool ignored = false; // in a list box, where the parser takes only its options
    // Those of a formatting element, sorted by name: the parser remembers no more than three alike.
    std::vector<std::pair<std::string, std::string>> attributes;

    bool is(std::string_view html) const { return space == Space::html && name == html; }
    bool foreign() const { return space != Space::html && !integration; }
};

Open classified(Open open) {
    if (open.space == Space::html) {
        const std::string_view name = open.name;
        open.formatting = among(
            name, {"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong", "tt", "u"});
        open.marker = among(name, {"applet", "caption", "marquee", "object", "td", "template", "th"});
        open.boundary = open.marker || among(name, {"html", "table"});
        open.special = open.boundary || isVoid(name) || isTablePart(name) || closesInScope(name) ||
                       holdsRawText(name) ||
                       among(name, {"body", "details", "form", "frameset", "head", "main", "menuitem", "noscript",
                                    "select", "summary", "table", "template"});
    } else {
        open.integration =
            open.integration || (open.space == Space::svg ? among(open.name, {"foreignobject", "desc", "title"})
                                                          : among(open.name, {"mi", "mo", "mn", "ms", "mtext"}));
        open.special = open.boundary = open.integration;
    }
    return open;
}

using Attributes = std::vector<std::pair<std::string, std::string>>;

// As the parser keeps them: the first of each name.
Attributes normalised(Attributes attributes) {
    std::ranges::stable_sort(attributes, {}, &std::pair<std::string, std::string>::first);
    const auto [from, to] = std::ranges::unique(attributes, {}, &std::pair<std::string, std::string>::first);
    attributes.erase(from, to);
    return attributes;
}

struct Tag {
    bool end = false;
    bool selfClosing = false;
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;

    bool has(std::string_view attribute) const {
        return std::ranges::any_of(attributes, [&](const auto& pair) { return pair.first == attribute; });
    }
};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text) {
    std::string low(text.size(), ' ');
    std::ranges::transform(text, low.begin(), lower);
    return low;
}

// Reads a tag as the parser's tokenizer does, from just past its "<" or "</" to just past its ">". Where the page ends
// first, the parser drops the tag, and so there is no end.
std::optional<std::size_t> readTag(std::string_view page, std::size_t at, Tag& tag) {
    while (at < page.size() && !isSpace(page[at]) && page[at] != '/' && page[at] != '>')
        tag.name += lower(page[at++]);
    enum class State { beforeName, name, afterName, beforeValue, quoted, unquoted, afterQuoted, slash };
    State state = State::beforeName;
    char quote = 0;
    const auto startName = [&](char c) {
        tag.attributes.push_back({std::string(1, lower(c)), ""});
        state = State::name;
    };
    for (; at < page.size(); ++at) {
        const char c = page[at];
        if (c == '>' && state != State::quoted) {
            tag.selfClosing = state == State::slash;
            return at + 1;
        }
        switch (state) {
        case State::beforeName:
        case State::afterName:
            if (c == '/')
                state = State::slash;
            else if (c == '=' && state == State::afterName)
                state = State::beforeValue;
            else if (!isSpace(c))
                startName(c);
            break;
        case State::name:
            if (c == '/')
                state = State::slash;
            else if (c == '=')
                state = State::beforeValue;
            else if (isSpace(c))
                state = State::afterName;
            else
                tag.attributes.back().first += lower(c);
            break;
        case State::beforeValue:
            if (c == '"' || c == '\'') {
                quote = c;
                state = State::quoted;
            } else if (!isSpace(c)) {
                tag.attributes.back().second += c;
                state = State::unquoted;
            }
            break;
        case State::quoted:
            if (c == quote)
                state = State::afterQuoted;
            else
                tag.attributes.back().second += c;
            break;
        case State::unquoted:
            if (isSpace(c))
                state = State::beforeName;
            else
                tag.attributes.back().second += c;
            break;
        case State::afterQuoted:
        case State::slash:
            if (c == '/')
                state = State::slash;
            else if (isSpace(c))
                state = State::beforeName;
            else
                startName(c);
            break;
        }
    }
    return std::nullopt;
}

// Just past a comment, a doctype or anything else that begins with "<!", "<?" or "</" and no letter.
std::size_t afterComment(std::string_view page, std::size_t at) {
    if (page.substr(at, 4) == "<!--") {
        const std::size_t body = at + 4;
        if (page.substr(body, 1) == ">")
            return body + 1;
        if (page.substr(body, 2) == "->")
            return body + 2;
        for (std::size_t dashes = page.find("--", body); dashes != std::string_view::npos;
             dashes = page.find("--", dashes + 1)) {
            if (page.substr(dashes + 2, 1) == ">")
                return dashes + 3;
            if (page.substr(dashes + 2, 2) == "!>")
                return dashes + 4;
        }
        return page.size();
    }
    const std::size_t end = page.find('>', at + 2);
    return end == std::string_view::npos ? page.size() : end + 1;
}

// Where the text of a script, a style and the like ends: at the first tag that can end it, never after the parser's.
std::size_t endOfRawText(std::string_view page, std::size_t at, std::string_view name) {
    for (std::size_t lt = page.find("</", at); lt != std::string_view::npos; lt = page.find("</", lt + 1)) {
        const std::size_t after = lt + 2 + name.size();
        if (after > page.size())
            break;
        if (lowered(page.substr(lt + 2, name.size())) == name &&
            (after == page.size() || isSpace(page[after]) || page[after] == '/' || page[after] == '>'))
            return lt;
    }
    return page.size();
}

class Nesting {
public:
    explicit Nesting(std::size_t most) : most_(most) {}

    // Whether the parser is to see the tag.
    bool take(const Tag& tag) {
        if (tag.end)
            return close(tag.name);
        const bool voidHere = isVoid(tag.name) && !inForeign();
        if (open_.size() >= most_ && !voidHere && !among(tag.name, {"html", "head", "body"})) {
            dropped_ += tag.selfClosing ? 0 : 1;
            return false;
        }
        start(tag);
        return true;
    }

    // Text that is more than white space, before which the parser opens again what it remembers.
    void text() {
        if (!inSelect() && !inForeign())
            reconstruct();
    }

    // Whether the parser reads what follows the start tag as text.
    bool readsRawText(const Tag& tag) const {
        const Open* top = current();
        return !tag.end && holdsRawText(tag.name) && (!top || top->space == Space::html) && !inSelect() &&
               (!framesets_ || tag.name == "noframes");
    }

private:
    // The element that the next goes into, as far as this model can tell.
    const Open* current() const {
        const auto live =
            std::ranges::find_if(open_.rbegin(), open_.rend(), [](const Open& open) { return !open.remembered; });
        return live == open_.rend() ? nullptr : &*live;
    }

    std::optional<std::size_t> currentIndex() const {
        const Open* top = current();
        return top ? std::optional(static_cast<std::size_t>(top - open_.data())) : std::nullopt;
    }

    bool inForeign() const {
        const Open* top = current();
        return top && top->foreign();
    }

    bool inSelect() const {
        return std::ranges::any_of(open_, [](const Open& open) { return open.is("select") && !open.ignored; });
    }

    bool inTable() const {
        return std::ranges::any_of(open_, [](const Open& open) { return open.is("table") && !open.ignored; });
    }

    void start(const Tag& tag) {
        const std::string& name = tag.name;
        framesets_ += name == "frameset" ? 1 : 0;
        if (inSelect())
            return startInSelect(tag);

        if (inForeign() &&
            (breaksOut(name) || (name == "font" && (tag.has("color") || tag.has("face") || tag.has("size"))))) {
            while (inForeign())
                popFrom(*currentIndex());
        }
        if (inForeign())
            return startForeign(tag);

        // The parser ignores these outside a table, and some elements end where others begin.
        if ((isTablePart(name) && !inTable()) || among(name, {"html", "head", "body"}))
            return;
        if (name == "li")
            closeBeneath({"li"});
        else if (name == "dd" || name == "dt")
            closeBeneath({"dd", "dt"});
        else if (name == "td" || name == "th")
            closeInTable({"td", "th"});
        else if (name == "tr")
            closeInTable({"tr"});
        else if ((name == "option" || name == "optgroup") && current() && current()->is("option") && !anyRemembered())
            popFrom(*currentIndex());
        if (closesParagraph(name))
            closeInScope([](const Open& open) { return open.is("p"); }, {"button"});
        // A heading ends the heading that it would go into.
        if (isHeading(name) && current() && current()->space == Space::html && isHeading(current()->name))
            popFrom(*currentIndex());
        if (name == "a" || name == "nobr")
            closeEarlier(name);
        if (reconstructs(name))
            reconstruct();

        if (name == "svg" || name == "math") {
            if (!tag.selfClosing)
                push(classified({.name = name, .space = name == "svg" ? Space::svg : Space::math}));
        } else if (!isVoid(name)) {
            Open made = classified({.name = name});
            if (made.formatting) {
                made.attributes = normalised(tag.attributes);
                forgetFourthAlike(made);
            }
            push(std::move(made));
        }
    }

    // Start tags before which the parser opens again the formatting elements that it remembers: all but those of
    // blocks, tables, the head and raw text.
    static bool reconstructs(std::string_view name) {
        return name == "xmp" ||
               !(closesParagraph(name) || isTablePart(name) || holdsRawText(name) ||
                 among(name, {"base", "basefont", "bgsound", "body",   "form",     "frame",    "frameset",
                              "head", "html",     "link",    "meta",   "noscript", "param",    "rb",
                              "rp",   "rt",       "rtc",     "source", "table",    "template", "track"}));
    }

    // The remembered formatting elements, back to the last marker, open again where the next goes in.
    void reconstruct() {
        std::vector<Open> reopened;
        for (std::size_t i = open_.size(); i-- > 0;) {
            if (open_[i].marker && !open_[i].remembered)
                break;
            if (open_[i].remembered) {
                reopened.push_back(std::move(open_[i]));
                reopened.back().remembered = false;
                open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        std::move(reopened.rbegin(), reopened.rend(), std::back_inserter(open_));
    }

    // The formatting elements that the parser remembers, from the last back to the last marker, by their index.
    template <class Visit>
    void eachRememberable(Visit visit) {
        for (std::size_t i = open_.size(); i-- > 0;) {
            if (open_[i].marker && !open_[i].remembered)
                return;
            if (open_[i].formatting && !visit(i))
                return;
        }
    }

    // A link that starts while another is remembered ends that one first, and so does a nobr element while another
    // stands open.
    void closeEarlier(std::string_view name) {
        std::optional<std::size_t> earlier;
        eachRememberable([&](std::size_t i) {
            earlier = open_[i].is(name) ? std::optional(i) : std::nullopt;
            return !earlier;
        });
        if (earlier && (name == "a" || !open_[*earlier].remembered))
            adopt(name);
    }

    // What the parser does at the end tag of a formatting element, or where one starts that must end an earlier: it
    // closes the element with what stands above it, unless a special element stands above, under which it moves a
    // copy of the element, with no more than three of the formatting elements in between, and goes on from there.
    void adopt(std::string_view name) {
        constexpr int kMostRounds = 8;
        constexpr std::size_t kMostKept = 3;
        for (int round = 0; round < kMostRounds; ++round) {
            std::optional<std::size_t> found;
            eachRememberable([&](std::size_t i) {
                found = open_[i].is(name) ? std::optional(i) : std::nullopt;
                return !found;
            });
            if (!found)
                return closeOrdinary(name);
            const std::size_t element = *found;
            if (open_[element].remembered)
                return erase(element);
            for (std::size_t i = element + 1; i < open_.size(); ++i) {
                if (open_[i].boundary && !open_[i].remembered)
                    return; // out of scope
            }
            std::optional<std::size_t> block;
            for (std::size_t i = element + 1; i < open_.size() && !block; ++i)
                block = !open_[i].remembered && open_[i].special ? std::optional(i) : std::nullopt;
            if (!block)
                return popFrom(element);
            std::size_t kept = 0;
            for (std::size_t i = *block; i-- > element + 1;) {
                if (open_[i].remembered || (open_[i].formatting && ++kept <= kMostKept))
                    continue;
                erase(i);
                --*block;
            }
            Open moved = std::move(open_[element]);
            erase(element);
            open_.insert(open_.begin() + static_cast<std::ptrdiff_t>(*block), std::move(moved));
        }
    }

    void erase(std::size_t index) { open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(index)); }

    // The parser remembers no more than three formatting elements of one name and the same attributes: it forgets
    // the earliest, which it has just opened again, and which stays open but is opened no more once it is closed.
    void forgetFourthAlike(const Open& made) {
        std::size_t alike = 0;
        std::optional<std::size_t> earliest;
        eachRememberable([&](std::size_t i) {
            if (open_[i].name == made.name && open_[i].space == made.space && open_[i].attributes == made.attributes) {
                ++alike;
                earliest = i;
            }
            return true;
        });
        if (alike >= 3)
            open_[*earliest].formatting = false;
    }

    void startForeign(const Tag& tag) {
        const Open& parent = *current();
        Open made{.name = tag.name, .space = parent.space};
        if (made.space == Space::math && made.name == "annotation-xml") {
            for (const auto& [attribute, value] : tag.attributes)
                made.integration |=
                    attribute == "encoding" && among(lowered(value), {"text/html", "application/xhtml+xml"});
        }
        if (!tag.selfClosing)
            push(classified(std::move(made)));
    }

    // The parser takes only options and groups into a list box, and ends it at a field.
    void startInSelect(const Tag& tag) {
        const std::string& name = tag.name;
        if (among(name, {"input", "keygen", "select", "textarea"}) || (isTablePart(name) && tableBelowSelect()) ||
            (name == "table" && tableBelowSelect())) {
            closeSelect();
            return start(tag);
        }
        if ((name == "option" || name == "optgroup") && !anyRemembered()) {
            if (current() && current()->is("option"))
                popFrom(*currentIndex());
            if (name == "optgroup" && current() && current()->is("optgroup"))
                popFrom(*currentIndex());
        }
        if (isVoid(name) || tag.selfClosing)
            return;
        Open made = classified({.name = name});
        made.ignored = name != "option" && name != "optgroup";
        push(std::move(made));
    }

    bool close(const std::string& name) {
        if (dropped_ > 0) {
            --dropped_;
            return false;
        }
        if (inSelect()) {
            closeInSelect(name);
            return true;
        }

        // That of a foreign element closes the nearest open one of its name.
        if (inForeign()) {
            for (std::size_t i = open_.size(); i-- > 0;) {
                if (open_[i].remembered)
                    continue;
                if (!open_[i].foreign())
                    break;
                if (open_[i].name == name) {
                    popFrom(i);
                    return true;
                }
            }
        }

        if (among(name, {"body", "html", "head", "br"}))
            return true;
        if (name == "form") {
            if (current() && current()->is("form"))
                open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(*currentIndex()));
        } else if (isHeading(name)) {
            closeInScope([](const Open& open) { return open.space == Space::html && isHeading(open.name); });
        } else if (closesInScope(name)) {
            closeInScope([&](const Open& open) { return open.is(name); }, name == "li"  ? Names{"ol", "ul"}
                                                                          : name == "p" ? Names{"button"}
                                                                                        : Names{});
        } else if (isTablePart(name) || name == "table" || name == "template") {
            if (name == "colgroup" ? current() && current()->is("colgroup") : true)
                closeInTable({name});
        } else if (classified({.name = name}).formatting) {
            adopt(name);
        } else {
            closeOrdinary(name);
        }
        return true;
    }

    void closeInSelect(std::string_view name) {
        if (name == "select") {
            closeSelect();
        } else if ((isTablePart(name) || name == "table") && tableBelowSelect()) {
            if (std::ranges::any_of(open_, [&](const Open& open) { return open.is(name) && !open.ignored; })) {
                closeSelect();
                close(std::string(name));
            }
        } else if ((name == "option" || name == "optgroup") && !anyRemembered() && current() && current()->is(name)) {
            popFrom(*currentIndex());
        }
    }

    bool tableBelowSelect() const {
        for (std::size_t i = open_.size(); i-- > 0;) {
            if (open_[i].is("select") && !open_[i].ignored)
                return std::ranges::any_of(open_.begin(), open_.begin() + static_cast<std::ptrdiff_t>(i),
                                           [](const Open& open) { return open.is("table"); });
        }
        return false;
    }

    void closeSelect() {
        for (std::size_t i = open_.size(); i-- > 0;) {
            if (open_[i].is("select") && !open_[i].ignored)
                return popFrom(i);
        }
    }

    bool anyRemembered() const { return std::ranges::any_of(open_, &Open::remembered); }

    // A list item, or a definition's term or description, ends the one before it where nothing special stands
    // between but a paragraph or a division.
    void closeBeneath(Names targets) {
        for (std::size_t i = open_.size(); i-- > 0;) {
            const Open& open = open_[i];
            if (open.remembered)
                continue;
            if (open.space == Space::html && among(open.name, targets))
                return popFrom(i);
            if (open.special && !(open.space == Space::html && among(open.name, {"address", "div", "p"})))
                return;
        }
    }

    // Closes the nearest element that the test picks, unless the edge of its scope comes first.
    template <class Picks>
    void closeInScope(Picks picks, Names bounds = {}) {
        for (std::size_t i = open_.size(); i-- > 0;) {
            const Open& open = open_[i];
            if (open.remembered)
                continue;
            if (picks(open))
                return popFrom(i);
            if (open.boundary || (open.space == Space::html && among(open.name, bounds)))
                return;
        }
    }

    // A table's parts, and a template, close what they hold, up to the table that holds them.
    void closeInTable(Names targets) {
        for (std::size_t i = open_.size(); i-- > 0;) {
            const Open& open = open_[i];
            if (open.remembered)
                continue;
            if (open.space == Space::html && among(open.name, targets))
                return popFrom(i);
            if (open.space == Space::html && among(open.name, {"html", "table", "template"}))
                return;
        }
    }

    // Any other end tag, a formatting element's among them, closes the nearest element of its name where nothing
    // special stands above it.
    void closeOrdinary(std::string_view name) {
        for (std::size_t i = open_.size(); i-- > 0;) {
            const Open& open = open_[i];
            if (open.is(name)) {
                if (!open.remembered)
                    return popFrom(i);
                // The parser forgets it.
                open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
            if (!open.remembered && open.special)
                return;
        }
    }

    void push(Open open) { open_.push_back(std::move(open)); }

    // Closes the element and those above it. The parser remembers the formatting elements among them, but for those
    // above a marker, and opens them again later.
    void popFrom(std::size_t index) {
        bool marker = open_[index].marker;
        std::vector<Open> remembered;
        for (std::size_t i = index + 1; i < open_.size(); ++i) {
            // What stands above a marker that closes is forgotten with it.
            marker |= open_[i].marker && !open_[i].remembered;
            if (open_[i].formatting && !marker) {
                remembered.push_back(std::move(open_[i]));
                remembered.back().remembered = true;
            }
        }
        open_.resize(index);
        std::ranges::move(remembered, std::back_inserter(open_));
    }

    std::size_t most_;
    std::vector<Open> open_;
    std::size_t dropped_ = 0;
    int framesets_ = 0;
};

} // namespace

std::string boundNesting(std::string_view page, std::size_t depth) {
    Nesting nesting(depth);
    std::string bounded;
    bounded.reserve(page.size());
    for (std::size_t at = 0; at < page.size();) {
        const std::size_t lt = page.find('<', at);
        if (lt == std::string_view::npos || lt + 1 == page.size()) {
            bounded.append(page.substr(at));
            break;
        }
        const std::string_view text = page.substr(at, lt - at);
        bounded.append(text);
        if (!std::ranges::all_of(text, isSpace))
            nesting.text();
        const char next = page[lt + 1];
        const bool end = next == '/' && lt + 2 < page.size() && isLetter(page[lt + 2]);
        if (!end && !isLetter(next)) {
            const std::size_t after = next == '!' || next == '?' || next == '/' ? afterComment(page, lt) : lt + 1;
            bounded.append(page.substr(lt, after - lt));
            at = after;
            continue;
        }

        Tag tag{.end = end};
        const auto after = readTag(page, lt + (end ? 2 : 1), tag);
        if (!after) {
            bounded.append(page.substr(lt));
            break;
        }
        const bool raw = nesting.readsRawText(tag);
        const bool taken = nesting.take(tag);
        if (taken)
            bounded.append(page.substr(lt, *after - lt));
        at = *after;
        if (taken && raw) {
            const std::size_t text = tag.name == "plaintext" ? page.size() : endOfRawText(page, at, tag.name);
            bounded.append(page.substr(at, text - at));
            at = text;
        }
    }
    return bounded;
}

} // namespace vosa::host
