#include "host/assertion_trap.h"
#include "host/child_process.h"
#include "host/html.h"
#include "support/repeated.h"
#include "support/test_log.h"

#include <gmock/gmock.h>
#include <gumbo.h>

#include <cassert>
#include <random>
#include <thread>

namespace vosa::host {
namespace {

using test::repeated;

constexpr std::size_t kDepth = 200;

// With each copy of the piece numbered where it says "#", so that no two are alike.
std::string numbered(std::string_view piece, std::size_t times) {
    std::string all;
    for (std::size_t i = 0; i < times; ++i) {
        std::string copy(piece);
        for (std::size_t at = copy.find('#'); at != std::string::npos; at = copy.find('#'))
            copy.replace(at, 1, std::to_string(i));
        all += copy;
    }
    return all;
}

// How deep the parser's own tree of the page goes, counted without recursion.
std::size_t parsedDepth(const std::string& page) {
    const std::string whole = "<body>" + page;
    GumboOutput* output = gumbo_parse(whole.c_str());
    std::size_t deepest = 0;
    std::vector<std::pair<const GumboNode*, std::size_t>> left{{output->root, 1}};
    while (!left.empty()) {
        const auto [node, depth] = left.back();
        left.pop_back();
        deepest = std::max(deepest, depth);
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
            continue;
        const GumboVector& children = node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i)
            left.emplace_back(static_cast<const GumboNode*>(children.data[i]), depth + 1);
    }
    // Freed as the parser frees it, which only a shallow tree survives.
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return deepest;
}

// A page of that many pieces, each drawn at random from the list, with a "#" in one made a number from 0 to 2.
std::string generated(const std::vector<std::string>& pieces, int count, std::mt19937& random) {
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::string page;
    for (int i = 0; i < count; ++i) {
        std::string piece = pieces[pick(random)];
        if (const std::size_t hash = piece.find('#'); hash != std::string::npos)
            piece.replace(hash, 1, std::to_string(random() % 3));
        page += piece;
    }
    return page;
}

// The parser's tree of a shallow page in pre-order, each element and text on a line of its own.
std::string parsedTree(const std::string& page) {
    const std::string whole = "<body>" + page;
    GumboOutput* output = gumbo_parse(whole.c_str());
    std::string tree;
    std::vector<std::pair<const GumboNode*, std::size_t>> left{{output->root, 0}};
    while (!left.empty()) {
        const auto [node, depth] = left.back();
        left.pop_back();
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE)
            tree += fmt::format("{}\"{}\"\n", depth, node->v.text.text);
        if (node->type != GUMBO_NODE_ELEMENT)
            continue;
        tree += fmt::format("{}<{}>\n", depth, gumbo_normalized_tagname(node->v.element.tag));
        const GumboVector& children = node->v.element.children;
        for (unsigned i = children.length; i-- > 0;)
            left.emplace_back(static_cast<const GumboNode*>(children.data[i]), depth + 1);
    }
    // Freed as the parser frees it, which only a shallow tree survives.
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return tree;
}

// Pages that nest deep, plainly or by the ways in which a parser closes and opens elements of its own accord.
TEST(Html, NoPageNestsMuchDeeperThanTheBoundForTheParser) {
    const std::vector<std::string> pages{
        repeated("<div>", 60'000),
        repeated("<svg>", 100'000),
        repeated("<div/>", 20'000),
        repeated("<span><div></span>", 5'000),
        repeated("<b><div></b>", 5'000),
        repeated("<a><div>", 5'000),
        numbered("<p><b id=#>x</p>", 3'000),
        numbered("<li><i class=#>x", 3'000),
        numbered("<dd><u title=#>x<dt>", 3'000),
        repeated("<table><td><select><td>" + repeated("<span>", 50) + "</select>", 200),
        repeated("<select><span><input>" + repeated("<abbr>", 50) + "</span>", 200),
        repeated("<div><svg></div><div/>", 5'000),
        repeated("<body>" + repeated("<span>", 50) + "</body>", 200),
        repeated("<form>" + repeated("<div>", 50) + "</form>", 200),
        repeated("<head>" + repeated("<em>", 50) + "</head>", 200),
        repeated("<td>" + repeated("<span>", 50) + "</td>", 200),
        repeated("<svg><style><g>", 5'000),
        repeated("<math><annotation-xml><input>", 5'000),
        repeated("<math><annotation-xml encoding=text/html><div>", 5'000),
        repeated("<svg><font color=red><svg>", 5'000),
        repeated("<table><tr><td>", 5'000),
        repeated("<template>", 5'000),
        repeated("<option><b>x", 5'000),
        repeated("<div title='>' class=\"a>\">", 20'000),
        repeated("<!-- a --!><div>", 20'000),
        repeated("<colgroup><div></colgroup>", 5'000),
        repeated("<ruby><rb><rt>", 5'000),
    };
    for (const std::string& page : pages)
        EXPECT_LE(parsedDepth(boundNesting(page, kDepth)), 3 * kDepth) << page.substr(0, 80);
}

// What ordinary pages leave open or close out of turn is followed, and nothing is left out of them.
TEST(Html, OrdinaryPagesKeepEveryTag) {
    const std::vector<std::string> pages{
        "<table>" + numbered("<tr><td><p>cell #<td><b>bold</b>", 2'000) + "</table><p>after",
        "<ul>" + numbered("<li>item #", 2'000) + "</ul>",
        "<dl>" + numbered("<dt>term #<dd>what it means", 2'000) + "</dl>",
        numbered("<p>paragraph #", 2'000),
        "<select>" + numbered("<option>choice #", 2'000) + "</select>",
        repeated("<p><svg viewBox='0 0 1 1'><path d='M0 0'/><circle r='1'/><g><path/></g></svg> icon", 2'000),
        repeated("<b><i>misnested</b></i>", 2'000),
        repeated("<div><span>text<br><img src=x></span></div>", 2'000),
        repeated("<script>if (a < b) document.write('<div><div>')</script><style>p > a {}</style>", 2'000),
        repeated("<!-- <div> --><textarea><div></textarea><title><div></title>", 2'000),
        repeated("<h1>title</h1><section><h2>part</h2><p>text</section>", 2'000),
        repeated("<table><tr><th>a<th>b<tr><td>1<td>2</table>", 2'000),
    };
    for (const std::string& page : pages)
        EXPECT_EQ(boundNesting(page, kDepth), page) << page.substr(0, 80);
}

// What a sloppy page leaves open the parser closes of its own accord, and the bound follows it, so that it leaves
// every start tag and letter of such a page alone, however long it is. Generated pages mix what such pages are made
// of; those whose own tree is under 200 deep come through a bound of 300 as they are, and so far more through the
// app's own.
TEST(Html, TheBoundChangesNoShallowPage) {
    // What opens a block here is closed by the next block or item, as on most such pages, so that the tree stays
    // shallow while the tags left open run into thousands.
    const std::vector<std::string> pieces{
        "<a href=#>link",
        "<a id=#>",
        "</a>",
        "<b>",
        "<b class=#>",
        "</b>",
        "<i>",
        "</i>",
        "<em>",
        "<strong>",
        "<u>",
        "<font size=#>",
        "</span>",
        "<p>",
        "</p>",
        "</div>",
        "<li>",
        "</ul>",
        "<br>",
        "<img src=#>",
        "<table><tr><td>",
        "</table>",
        "</table>",
        "<h2>",
        "</h2>",
        "<nobr>",
        "<s>",
        "<small>",
        "<dd>",
        "<dt>",
        "</section>",
        "word #",
        " ",
        "&amp;",
        "<code>",
        "<tt>",
    };
    std::mt19937 random(43);
    int compared = 0;
    for (int page = 0; page < 40; ++page) {
        const std::string text = generated(pieces, 3'000, random);
        if (parsedDepth(text) >= kDepth)
            continue;
        ++compared;
        ASSERT_EQ(parsedTree(boundNesting(text, 3 * kDepth / 2)), parsedTree(text)) << text.substr(0, 200);
    }
    EXPECT_GT(compared, 20) << "of 40";
}

// An item's unclosed link is closed by the next one, and the parser remembers no more than three bold elements alike.
TEST(Html, SloppyListsAndParagraphsKeepEveryItem) {
    const auto count = [](const HtmlNode& node, std::string_view tag) {
        std::size_t found = 0;
        std::vector<const HtmlNode*> left{&node};
        while (!left.empty()) {
            const HtmlNode* next = left.back();
            left.pop_back();
            found += next->tag == tag ? 1 : 0;
            for (const HtmlNode& child : next->children)
                left.push_back(&child);
        }
        return found;
    };
    for (const std::size_t times : {400, 4'000}) {
        const HtmlNode list = parseHtml("<ul>" + numbered("<li><a href='/#'>item #", times));
        EXPECT_EQ(count(list, "li"), times);
        EXPECT_EQ(count(list, "a"), times);
        EXPECT_THAT(list.allText(), testing::EndsWith(fmt::format("item {}", times - 1)));

        const HtmlNode paragraphs = parseHtml(numbered("<p><b>paragraph #", times));
        EXPECT_EQ(count(paragraphs, "p"), times);
        EXPECT_THAT(paragraphs.allText(), testing::EndsWith(fmt::format("paragraph {}", times - 1)));

        const HtmlNode anchors = parseHtml(numbered("<a id=#>", times) + "the end");
        EXPECT_EQ(count(anchors, "a"), times);
        EXPECT_EQ(anchors.allText(), "the end");
    }
}

// A page that fails an assertion of the parser would end the process. Generated pages of what such pages are made of
// find more; each is read or refused, and the parser goes on reading the next.
TEST(Html, APageThatFailsTheParsersChecksIsRefused) {
    test::TestLog log;
    const std::string page = "<table><svg><foreignobject><![CDATA[x]]>y";
    ASSERT_EQ(page.size(), 41u);
    EXPECT_EQ(parsePage(page).error(), "The page could not be read");
    EXPECT_EQ(parsePage(page + std::string(20'000, ' ')).error(), "The page could not be read");
    EXPECT_TRUE(parseHtml(page).children.empty());
    EXPECT_EQ(parseHtml("<p>after").allText(), "after");

    const std::vector<std::string> pieces{
        "<table>",
        "</table>",
        "<tr>",
        "<td>",
        "<caption>",
        "<colgroup>",
        "<svg>",
        "</svg>",
        "<math>",
        "<mi>",
        "<foreignobject>",
        "<desc>",
        "<annotation-xml encoding=text/html>",
        "<![CDATA[x]]>",
        "<select>",
        "<template>",
        "</template>",
        "<frameset>",
        "<noscript>",
        "<p>",
        "<b>",
        "</b>",
        "<a>",
        "text",
        " ",
    };
    std::mt19937 random(41);
    int refused = 0;
    for (int i = 0; i < 3'000; ++i)
        refused += parsePage(generated(pieces, 40, random)) ? 0 : 1;
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, 300);
    EXPECT_EQ(parseHtml("<p>after").allText(), "after");
}

// Outside the parser, a failed assertion ends the process as the C library's own report does.
TEST(HtmlDeathTest, AnAssertionOutsideTheParserStillEndsTheProcess) {
    const auto fail = [] {
        bool value = false;
        assert(value && "checked");
        std::abort();
    };
#ifndef NDEBUG
    EXPECT_DEATH(fail(), "html_test.cpp:[0-9]+: .*Assertion `value && \"checked\"' failed");
#endif
    static int reached = 0;
    EXPECT_FALSE(runTrappingAssertions([](void*) { __assert_fail("inner", "file.c", 7, "f"); }, nullptr));
    EXPECT_TRUE(runTrappingAssertions([](void*) { ++reached; }, nullptr));
    EXPECT_EQ(reached, 1);
    EXPECT_DEATH(__assert_fail("outside", "file.c", 9, "g"), "file.c:9: g: Assertion `outside' failed");
    (void)fail;
}

// The limit is of the child's processor time: one that waits is not ended for it, one that is busy is.
TEST(Html, TheChildIsTimedByTheProcessor) {
    EXPECT_EQ(runInChild(
                  [] {
                      std::this_thread::sleep_for(300ms);
                      return std::string("slept");
                  },
                  100ms)
                  .value(),
              "slept");
    EXPECT_EQ(runInChild(
                  [] {
                      volatile unsigned spin = 0;
                      while (spin != 1)
                          spin = spin + 2u;
                      return std::string();
                  },
                  100ms)
                  .error(),
              "it took too long");
    EXPECT_EQ(PageBounds{}.timeFor(15 << 20), PageBounds{}.time + 15 * PageBounds{}.timePerMegabyte);
}

// A parser that frees its tree recursively would overflow the stack on such a page.
TEST(Html, APageNestedFourHundredThousandDeepIsReadWithItsText) {
    const std::string page = repeated("<svg>", 400'000) + "deep" + repeated("</svg>", 400'000) + "<p>after";
    // What is checked is the text, not the time: the page's child has an hour.
    EXPECT_THAT(parsePage(page, {.time = 1h}).value().allText(), testing::EndsWith("deepafter"));
    EXPECT_THAT(parsePage(repeated("<div>", 60'000) + "bottom", {.time = 1h}).value().allText(), testing::Eq("bottom"));
}

// Pages that the nesting bound reads otherwise than the parser does, which build a tree hundreds of thousands deep, or
// take the parser a time that grows with the square of their length. Each is read, or refused once its time is up,
// and this process is none the worse.
TEST(Html, NoPageCrashesOrHoldsTheReader) {
    const std::vector<std::string> pages{
        repeated("<svg><![CDATA[></svg>]]>", 400'000),
        repeated("<q><script><!--<script></script></q>--></script>", 300'000),
        repeated("<select><template></select>", 400'000),
        repeated("<div><select><script></select></div></script></select>", 100'000),
        repeated("<b><i>x</b>y</i>", 400'000),
    };
    for (const std::string& page : pages) {
        const auto read = parsePage(page, {.time = 500ms, .timePerMegabyte = 0ms});
        if (read)
            EXPECT_FALSE(read->children.empty()) << page.substr(0, 60);
        else
            EXPECT_EQ(read.error(), "The page could not be read: it took too long") << page.substr(0, 60);
    }
    EXPECT_EQ(parsePage(repeated("<p>text", 10), {.largest = 64}).error(), "The page is larger than 0 MB");
    EXPECT_EQ(parsePage(std::string(16 << 20, 'x'), {.time = 1h}).value().allText().size(), 16u << 20);
    EXPECT_EQ(parsePage(std::string((16 << 20) + 1, 'x')).error(), "The page is larger than 16 MB");
}

// One that is stopped is let go of at once, and what it was given is read alike in this process and in another.
TEST(Html, AStoppedPageEndsAtOnceAndAShortOneIsReadAlike) {
    std::stop_source stop;
    stop.request_stop();
    EXPECT_EQ(parsePage(repeated("<select><template></select>", 400'000), {.time = 1h}, stop.get_token()).error(),
              "The page could not be read: it was stopped");

    const std::string page = "<p>A <b>bold</b> word &amp; <i>more</i><ul><li>one<li>two</ul>";
    const auto flat = [](const HtmlNode& node) {
        std::string all;
        std::vector<const HtmlNode*> left{&node};
        while (!left.empty()) {
            const HtmlNode* next = left.back();
            left.pop_back();
            all += next->isText() ? next->text : fmt::format("<{}>", next->tag);
            for (auto child = next->children.rbegin(); child != next->children.rend(); ++child)
                left.push_back(&*child);
        }
        return all;
    };
    const std::string inPlace = flat(parseHtml(page));
    EXPECT_EQ(inPlace, "<body><p>A <b>bold word & <i>more<ul><li>one<li>two");
    EXPECT_EQ(flat(parsePage(page + std::string(20'000, ' '), {.time = 1h}).value()),
              inPlace + std::string(20'000, ' '));
}

} // namespace
} // namespace vosa::host
