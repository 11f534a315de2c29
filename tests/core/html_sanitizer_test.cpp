// The answers' HTML made safe (sanitize) or plain (to_text).

#include <gtest/gtest.h>
#include <gumbo.h>

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "html/sanitizer.h"

namespace {

using mirevo::html::sanitize;
using mirevo::html::to_text;

// One parameter for the Sanitize and ToText suites. Its name becomes the last part of the test's
// name, so it must be unique within its list and hold only letters, digits and underscores.
struct Case {
    const char* name;
    std::string input;
    std::string expected;
};

// gtest prints a failing parameter with this: only the case's name, never its input bytes, which
// can be binary or very long.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class Sanitize : public ::testing::TestWithParam<Case> {};

// Besides giving the expected output, sanitize must leave that output unchanged when run on it
// again. Every expected string in sanitize_cases must therefore already be its own sanitized form.
TEST_P(Sanitize, Writes) {
    EXPECT_EQ(sanitize(GetParam().input), GetParam().expected);
    EXPECT_EQ(sanitize(GetParam().expected), GetParam().expected);
}

// Each case is an input and the exact HTML that sanitize must give for it. The same list feeds
// SanitizeHostile.CasesAreStableToo below.
const std::vector<Case> sanitize_cases = {
    // Line breaks
    {"line_breaks", "a\r\nb\nc\rd", "a<br>b<br>c<br>d"},
    {"br_tags", "a<br>b<BR/>c</br>d", "a<br>b<br>c<br>d"},
    // Kept tags, their attributes gone
    {"plain_tags", "<b>b</b><strong>s</strong><i>i</i><em>e</em><u>u</u><s>s</s><small>m</small>",
     "<b>b</b><strong>s</strong><i>i</i><em>e</em><u>u</u><s>s</s><small>m</small>"},
    {"attributes_dropped", "<b class=x onclick=\"alert(1)\" style=\"color:red\">x</b>", "<b>x</b>"},
    {"unclosed_b", "<b>bold", "<b>bold</b>"},
    {"misnested", "<b>1<i>2</b>3</i>", "<b>1<i>2</i></b><i>3</i>"},
    // Links
    {"http_link", "<a href=\"http://example.com/\">site</a>",
     "<a href=\"http://example.com/\" rel=\"nofollow ugc\">site</a>"},
    {"mixed_case_href", "<A HREF=\"  HTTPS://Example.com/a?b=1&amp;c=2 \" target=_blank>x</A>",
     "<a href=\"HTTPS://Example.com/a?b=1&amp;c=2\" rel=\"nofollow ugc\">x</a>"},
    {"javascript_link", "<a href=\"javascript:alert(1)\">click</a>", "click"},
    {"javascript_link_hidden", "<a href=\" JaVa&#x09;Script:alert(1)\">click</a>", "click"},
    {"data_link", "<a href=\"data:text/html,<script>alert(1)</script>\">x</a>", "x"},
    {"relative_link", "<a href=\"page.html\">x</a>", "x"},
    {"link_without_href", "<a name=\"top\">x</a>", "x"},
    // A link with nothing to read shows its address.
    {"empty_link", "<a href=\"https://e.example/\"> </a>",
     "<a href=\"https://e.example/\" rel=\"nofollow ugc\"> https://e.example/</a>"},
    {"image_link_without_alt", "<a href=\"https://e.example/\"><img src=\"me.png\"></a>",
     "<a href=\"https://e.example/\" rel=\"nofollow ugc\"><img src=\"me.png\" "
     "alt=\"\">https://e.example/</a>"},
    {"image_link_with_alt", "<a href=\"https://e.example/\"><img src=\"me.png\" alt=\"me\"></a>",
     "<a href=\"https://e.example/\" rel=\"nofollow ugc\"><img src=\"me.png\" alt=\"me\"></a>"},
    {"quote_in_href", "<a href='http://a.example/\"onmouseover=\"x'>x</a>",
     "<a href=\"http://a.example/&quot;onmouseover=&quot;x\" rel=\"nofollow ugc\">x</a>"},
    // Images
    {"http_image", "<img src=\"https://example.com/a.png\" alt=\"me\" onerror=\"x\">",
     "<img src=\"https://example.com/a.png\" alt=\"me\">"},
    {"relative_image", "<img src=\"photos/me.jpg\">", "<img src=\"photos/me.jpg\" alt=\"\">"},
    {"relative_image_with_colon", "<img src=\"img/a:b.png?t=1:2\">",
     "<img src=\"img/a:b.png?t=1:2\" alt=\"\">"},
    {"javascript_image", "a<img src=\"javascript:alert(1)\" alt=\"x\">b", "ab"},
    {"data_image", "<img src=\"data:image/png;base64,AAAA\">", ""},
    {"file_image", "<img src=\"file:///etc/passwd\">", ""},
    {"scheme_relative_image", "<img src=\"//evil.example/a.png\">", ""},
    {"backslash_scheme_relative_image", "<img src=\"/\\evil.example/a.png\">", ""},
    {"tab_hidden_scheme_relative_image", "<img src=\"/&#9;/evil.example/a.png\">", ""},
    {"image_without_src", "<img alt=\"x\">", ""},
    {"alt_escaped", "<img src=a.png alt='\"<b>&amp;'>",
     "<img src=\"a.png\" alt=\"&quot;&lt;b&gt;&amp;\">"},
    // Plain addresses
    {"address", "see http://example.com/a",
     "see <a href=\"http://example.com/a\" rel=\"nofollow ugc\">http://example.com/a</a>"},
    {"address_before_maru", "ここhttps://example.jp/です。https://example.jp/。",
     "ここ<a href=\"https://example.jp/\" rel=\"nofollow ugc\">https://example.jp/</a>です。"
     "<a href=\"https://example.jp/\" rel=\"nofollow ugc\">https://example.jp/</a>。"},
    {"address_in_kagikakko", "「http://example.jp」、（http://example.jp/）",
     "「<a href=\"http://example.jp\" rel=\"nofollow ugc\">http://example.jp</a>」、（"
     "<a href=\"http://example.jp/\" rel=\"nofollow ugc\">http://example.jp/</a>）"},
    {"address_trailing_punctuation", "(http://a.example/x). http://b.example, http://c.example!",
     "(<a href=\"http://a.example/x\" rel=\"nofollow ugc\">http://a.example/x</a>). "
     "<a href=\"http://b.example\" rel=\"nofollow ugc\">http://b.example</a>, "
     "<a href=\"http://c.example\" rel=\"nofollow ugc\">http://c.example</a>!"},
    {"address_with_balanced_brackets", "http://w.example/A_(b)",
     "<a href=\"http://w.example/A_(b)\" rel=\"nofollow ugc\">http://w.example/A_(b)</a>"},
    {"address_with_ampersand", "http://a.example/?x=1&amp;y=2",
     "<a href=\"http://a.example/?x=1&amp;y=2\" rel=\"nofollow "
     "ugc\">http://a.example/?x=1&amp;y=2</a>"},
    {"address_ends_at_line_break", "http://a.example\nnext",
     "<a href=\"http://a.example\" rel=\"nofollow ugc\">http://a.example</a><br>next"},
    {"scheme_alone", "http:// and https://.", "http:// and https://."},
    {"scheme_within_word", "xhttp://a.example", "xhttp://a.example"},
    {"address_split_by_dropped_tag", "ht<span>tp://a.example</span>",
     "<a href=\"http://a.example\" rel=\"nofollow ugc\">http://a.example</a>"},
    {"address_inside_link", "<a href=\"http://a.example\">http://b.example</a>",
     "<a href=\"http://a.example\" rel=\"nofollow ugc\">http://b.example</a>"},
    {"javascript_not_linked", "javascript:alert(1)", "javascript:alert(1)"},
    // Other tags: text kept, or dropped whole
    {"other_tags_unwrapped", "<p>a</p><div>b<span style=x>c</span></div><h1>d</h1><font>e</font>",
     "abcde"},
    {"table_unwrapped", "<table><tr><td>a</td><td>b</td></tr></table>", "ab"},
    {"script_dropped", "a<script>alert(1)</script>b", "ab"},
    {"closing_script_alone", "a</script><b>b", "a<b>b</b>"},
    {"unclosed_script", "a<script>alert(1)", "a"},
    {"style_dropped", "a<style>b{color:red}</style>b", "ab"},
    {"embedding_dropped",
     "1<template>t</template><iframe src=x>i</iframe><object>o</object><noscript>n</noscript>"
     "<svg><script>s</script><text>t</text></svg><math><mi>m</mi></math>2",
     "12"},
    {"comment_dropped", "a<!-- b -->c", "ac"},
    {"unclosed_comment", "a<!-- <b>b", "a"},
    {"textarea_text_escaped", "<textarea></b><script>x</script></textarea>",
     "&lt;/b&gt;&lt;script&gt;x&lt;/script&gt;"},
    // Characters
    {"entities", "&lt;b&gt; &amp;amp; &quot; &copy; &#128512; &#x1F600;",
     "&lt;b&gt; &amp;amp; \" \u00A9 \U0001F600 \U0001F600"},
    {"bare_specials", "a < b > c & d", "a &lt; b &gt; c &amp; d"},
    {"japanese", "こんにちは、<b>世界</b>", "こんにちは、<b>世界</b>"},
    {"invalid_utf8",
     "a\xFF"
     "b\xE3\x81"
     "c",
     "a\uFFFDb\uFFFD\uFFFDc"},
    {"empty", "", ""},
    // Characters a page may not hold, written or as references: one U+FFFD each
    {"control_references", "a&#x1b;[2J&#1;&#127;&#0;b", "a\uFFFD[2J\uFFFD\uFFFD\uFFFDb"},
    {"raw_controls", "a\x1b]0;t\x07\x7f\xC2\x85z", "a\uFFFD]0;t\uFFFD\uFFFD\uFFFDz"},
    {"noncharacters", "&#xFDD0;&#xFFFE;&#x1FFFF;", "\uFFFD\uFFFD\uFFFD"},
    {"reference_past_unicode", "a&#xF888888888888888888881;b&#99999999999999999999;c",
     "a\uFFFDb\uFFFDc"},
    {"white_space_kept", "a\tb\fc", "a\tb\fc"},
    {"controls_in_attributes",
     "<a href=\"http://a.example/&#x1b;q\">x</a><img src=\"p.png\" alt=\"&#7;\">",
     "<a href=\"http://a.example/\uFFFDq\" rel=\"nofollow ugc\">x</a>"
     "<img src=\"p.png\" alt=\"\uFFFD\">"},
};

// Tests are named from Case::name, for example Cases/Sanitize.Writes/empty_link.
INSTANTIATE_TEST_SUITE_P(Cases, Sanitize, ::testing::ValuesIn(sanitize_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks only one direction: to_text's plain text is not HTML, so running sanitize on it again
// would prove nothing.
class ToText : public ::testing::TestWithParam<Case> {};

TEST_P(ToText, Writes) {
    EXPECT_EQ(to_text(GetParam().input), GetParam().expected);
}

// Each line break, whether <br>, CR LF, a lone CR or LF, becomes one "\n". Images go whole, alt
// text included: "<img src=x alt=y>" gives nothing.
const std::vector<Case> to_text_cases = {
    {"tags_to_text", "<p>a<b>b</b></p><a href=\"javascript:x\">c</a>", "abc"},
    {"line_breaks", "a<br>b\r\nc\rd\ne", "a\nb\nc\nd\ne"},
    {"entities", "&lt;&amp;&gt; &#128512;", "<&> \U0001F600"},
    {"dropped_whole", "a<script>s</script><style>t</style><!-- c -->b<img src=x alt=y>", "ab"},
    {"invalid_utf8", "a\xC0z", "a\uFFFDz"},
};

// Named the same way as the Sanitize cases.
INSTANTIATE_TEST_SUITE_P(Cases, ToText, ::testing::ValuesIn(to_text_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The output parsed again as a browser would, inside the <div> the page puts it in.
class Reparsed {
public:
    // html_ is a member and is built before output_ is set, so the buffer Gumbo parsed outlives
    // the tree whose nodes point back into it.
    explicit Reparsed(const std::string& fragment) : html_("<div>" + fragment + "</div>") {
        output_ = gumbo_parse(html_.c_str());
    }
    // Copying is deleted so that two objects never free the same parse tree.
    ~Reparsed() { gumbo_destroy_output(&kGumboDefaultOptions, output_); }
    Reparsed(const Reparsed&) = delete;
    Reparsed& operator=(const Reparsed&) = delete;

    // What in the tree could run code or load from elsewhere, one line each.
    std::vector<std::string> hazards() const {
        // An empty result means that nothing in the whole document, head included, was found to
        // run script, style or load from elsewhere.
        std::vector<std::string> found;
        // Starts at the <html> element, so anything the parser moved out of the <div> into the
        // head or the body is still checked.
        collect(*output_->root, found);
        return found;
    }

    // The <div> holds everything written: no text or tag escaped from it.
    bool all_in_div() const {
        // A fragment such as "</div><script>…" closes the wrapper early, and what follows becomes
        // a second child of <body>. Requiring exactly one child catches that.
        const GumboNode* body = find_body();
        if (!body || body->v.element.children.length != 1) return false;
        // A text child has no element part, because v is a union, so the type is checked before
        // its tag is read.
        const auto* div = static_cast<const GumboNode*>(body->v.element.children.data[0]);
        return div->type == GUMBO_NODE_ELEMENT && div->v.element.tag == GUMBO_TAG_DIV;
    }

private:
    // Only the root's direct children are looked at, where Gumbo puts <head> and <body>. With no
    // body, all_in_div reports failure.
    const GumboNode* find_body() const {
        const GumboVector& children = output_->root->v.element.children;
        for (unsigned i = 0; i < children.length; ++i) {
            const auto* child = static_cast<const GumboNode*>(children.data[i]);
            if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_BODY)
                return child;
        }
        return nullptr;
    }

    static bool http_or_relative(std::string_view url) {
        const auto lower = [](std::string_view s) {
            std::string out(s);
            for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return out;
        };
        const std::string l = lower(url);
        // rfind(prefix, 0) == 0 is true only when the lowered value starts with the prefix. The
        // colon and slash tests below look at the value as written.
        if (l.rfind("http://", 0) == 0 || l.rfind("https://", 0) == 0) return true;
        const auto slash = [](char c) { return c == '/' || c == '\\'; };
        return !url.empty() && url.find(':') == std::string_view::npos &&
               !(url.size() >= 2 && slash(url[0]) && slash(url[1]));
    }

    // Gumbo has already decoded character references in attribute values, so "&#106;avascript:"
    // arrives here as "javascript:". Text, comment and whitespace nodes end the walk at once,
    // because only elements and templates have an element part.
    static void collect(const GumboNode& node, std::vector<std::string>& found) {
        if (node.type != GUMBO_NODE_ELEMENT && node.type != GUMBO_NODE_TEMPLATE) return;
        const GumboElement& element = node.v.element;
        const std::string tag = gumbo_normalized_tagname(element.tag);
        // Elements that run code, style the page, embed other documents, or switch the parser into
        // foreign content (<svg>, <math>) are hazards wherever they appear.
        if (element.tag == GUMBO_TAG_SCRIPT || element.tag == GUMBO_TAG_STYLE ||
            element.tag == GUMBO_TAG_IFRAME || element.tag == GUMBO_TAG_OBJECT ||
            element.tag == GUMBO_TAG_EMBED || element.tag == GUMBO_TAG_SVG ||
            element.tag == GUMBO_TAG_MATH || element.tag == GUMBO_TAG_TEMPLATE)
            found.push_back("element " + tag);
        for (unsigned i = 0; i < element.attributes.length; ++i) {
            const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
            const std::string_view name = attribute->name;
            // The "on" prefix catches every event handler, for example onerror or onload, whatever
            // follows it.
            if (name.substr(0, 2) == "on" || name == "style")
                found.push_back(tag + " " + std::string(name));
            // Only href and src are checked here. srcdoc and data are covered because <iframe> and
            // <object> are hazards themselves.
            if ((name == "href" || name == "src") && !http_or_relative(attribute->value))
                found.push_back(tag + " " + std::string(name) + "=" + attribute->value);
        }
        // The recursion goes as deep as the tree, which the last hostile input makes 333 elements
        // deep.
        for (unsigned i = 0; i < element.children.length; ++i)
            collect(*static_cast<const GumboNode*>(element.children.data[i]), found);
    }

    std::string html_;
    GumboOutput* output_;
};

// Each input tries a different way out: closing the wrapper <div>, opening a script, switching the
// parser's mode (comment, CDATA, noscript, select, xmp, plaintext, foreign content), hiding a
// scheme behind references or tabs, nesting links or formatting misnested, gluing quotes or markup
// to plain addresses, raw controls and broken UTF-8, and sizes and depths at the limit.
const std::vector<std::string> hostile_inputs = {
    "<script>alert(1)</script>",
    "</script><script>alert(1)</script>",
    "</div><script>alert(1)</script>",
    "</div></body></html><img src=x onerror=alert(1)>",
    "<b>unclosed <i>nested <u>deeper",
    "<!-- unclosed comment <script>alert(1)</script>",
    "<!--><script>alert(1)</script>-->",
    "<![CDATA[<script>alert(1)</script>]]>",
    "<a href=\"javascript:alert(1)\">x</a><a href=\"&#106;avascript:alert(1)\">y</a>",
    "<a href=\"java\tscript:alert(1)\">x</a><a href=\" vbscript:x\">y</a>",
    "<img src=x onerror=alert(1)><img src=\"data:image/svg+xml,<svg onload=alert(1)>\">",
    "<img src=\"//evil.example/a\"><img src=\"\\\\evil.example/a\"><img src=\"file:///c:/x\">",
    "<svg onload=alert(1)><script>alert(1)</script></svg>",
    "<math><mtext><table><mglyph><style><img src=x onerror=alert(1)>",
    "<noscript><p title=\"</noscript><img src=x onerror=alert(1)>\">",
    "<iframe srcdoc=\"<script>alert(1)</script>\"></iframe><object data=x></object>",
    "<textarea><script>alert(1)</script></textarea><title></title><script>alert(1)</script>",
    "<style>@import 'x';</style><b style=\"background:url(javascript:x)\">b</b>",
    "<a href=\"http://a.example\">1<a href=\"http://b.example\">2</a>3</a>",
    "<a href=\"http://a.example\"><b>1<a href=\"http://b.example\">2</b>3</a>",
    "<table><tr><td>a<a href=http://x.example>b</td></tr><b>c</table>d",
    "http://a.example/\"onmouseover=\"alert(1) http://b.example/<script>",
    "ht<i>tp://a.example</i> h<!-- -->ttp://b.example) (http://c.example/(x))",
    "<select><option>a<script>alert(1)</script></select><xmp><script>x</script></xmp>",
    "<plaintext><script>alert(1)</script>",
    "&lt;script&gt;alert(1)&lt;/script&gt; &#60;script&#62; &#0; &#xD800; \0",
    "a\xC0\xAF\xFF<b\xFE>\xE3\x81</b>",
    std::string(999, '<'),
    "<b>" + std::string(5000, 'x') + "http://" + std::string(5000, 'a'),
    // As deep as a 999-byte answer nests.
    [] {
        // 333 opening tags of three bytes each make 999 bytes, starting "<i><b><i>" since i = 0
        // gives "<i>", and none of them is ever closed.
        std::string deep;
        for (int i = 0; i < 333; ++i) deep += i % 2 ? "<b>" : "<i>";
        return deep;
    }(),
};

// Runs each input once: its output, reparsed inside the page's <div>, must hold no hazard, must
// keep everything within the <div>, and must not change when sanitized again.
TEST(SanitizeHostile, OutputIsHarmlessWellFormedAndStable) {
    for (const std::string& input : hostile_inputs) {
        // Some inputs run past 10000 bytes, so the trace shows only their first 200.
        SCOPED_TRACE(input.substr(0, 200));
        const std::string once = sanitize(input);
        const Reparsed reparsed(once);
        // Comparing with an empty vector makes a failure print each hazard found.
        EXPECT_EQ(reparsed.hazards(), std::vector<std::string>{});
        EXPECT_TRUE(reparsed.all_in_div());
        EXPECT_EQ(sanitize(once), once);
    }
}

// Every expected output in sanitize_cases must be unchanged by sanitize, reported here under the
// case's name.
TEST(SanitizeHostile, CasesAreStableToo) {
    for (const Case& c : sanitize_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sanitize(c.expected), c.expected);
    }
}

}  // namespace
