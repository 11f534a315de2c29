#include "html/sanitizer.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "html/fragment.h"
#include "text/converter.h"

namespace mirevo::html {
namespace {

// The parsers take UTF-8 only; one U+FFFD per byte that does not decode.
std::string valid_utf8(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    while (!in.empty()) {
        const std::optional<encoding::Decoded> decoded = encoding::decode_utf8(in);
        const std::size_t length = decoded ? decoded->length : 1;
        out += decoded ? in.substr(0, length) : std::string_view("\xEF\xBF\xBD");
        in.remove_prefix(length);
    }
    return out;
}

// The fragment parsed as a <div>'s children. A numeric reference far out of
// Unicode's range comes out of gumbo as a stray byte, where a browser reads
// U+FFFD: its texts are repaired the same way as the input.
Fragment parsed(std::string_view utf8_fragment) {
    Fragment fragment = parse_fragment(valid_utf8(utf8_fragment));
    for (FragmentNode& node : fragment) {
        if (node.type == FragmentNode::Type::text) node.name = valid_utf8(node.name);
        for (auto& attribute : node.attributes) attribute.second = valid_utf8(attribute.second);
    }
    return fragment;
}

enum class Kind { unwrap, plain, link, image, line_break, drop };

struct Named {
    std::string_view name;
    Kind kind;
};

constexpr Named kKinds[] = {
    {"b", Kind::plain},
    {"strong", Kind::plain},
    {"i", Kind::plain},
    {"em", Kind::plain},
    {"u", Kind::plain},
    {"s", Kind::plain},
    {"small", Kind::plain},
    {"a", Kind::link},
    {"img", Kind::image},
    {"br", Kind::line_break},
    // Code, or content meant for when the page cannot show the tag: not the answer's text.
    {"script", Kind::drop},
    {"style", Kind::drop},
    {"template", Kind::drop},
    {"iframe", Kind::drop},
    {"object", Kind::drop},
    {"embed", Kind::drop},
    {"noscript", Kind::drop},
    {"noembed", Kind::drop},
    {"noframes", Kind::drop},
    {"svg", Kind::drop},
    {"math", Kind::drop},
};

bool is_text(const FragmentNode& node) {
    return node.type == FragmentNode::Type::text;
}

Kind kind_of(const FragmentNode& node) {
    switch (node.type) {
        case FragmentNode::Type::comment:
            return Kind::drop;
        case FragmentNode::Type::text:
            return Kind::unwrap;
        // SVG and MathML have their own script and style; they go whole with their <svg>/<math>.
        case FragmentNode::Type::foreign:
            return Kind::drop;
        case FragmentNode::Type::element:
            break;
    }
    for (const Named& named : kKinds)
        if (named.name == node.name) return named.kind;
    return Kind::unwrap;
}

bool starts_with_ignoring_case(std::string_view text, std::string_view lower_prefix) {
    if (text.size() < lower_prefix.size()) return false;
    for (std::size_t i = 0; i < lower_prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower_prefix[i]) return false;
    }
    return true;
}

std::size_t scheme_length(std::string_view url) {
    if (starts_with_ignoring_case(url, "http://")) return 7;
    if (starts_with_ignoring_case(url, "https://")) return 8;
    return 0;
}

// An address as a browser reads it: spaces and control characters around it
// trimmed, tabs and line breaks within it removed.
std::string browser_url(std::string_view value) {
    std::size_t first = 0;
    std::size_t last = value.size();
    while (first < last && static_cast<unsigned char>(value[first]) <= 0x20) ++first;
    while (last > first && static_cast<unsigned char>(value[last - 1]) <= 0x20) --last;
    std::string url;
    for (const char c : value.substr(first, last - first))
        if (c != '\t' && c != '\n' && c != '\r') url += c;
    return url;
}

// No scheme at all, and not "//host" (nor "\\host", which browsers read alike):
// that would load from any host, or from file:// when the page is opened locally.
bool is_relative(std::string_view url) {
    if (url.empty()) return false;
    const auto slash = [](char c) { return c == '/' || c == '\\'; };
    if (url.size() >= 2 && slash(url[0]) && slash(url[1])) return false;
    const std::size_t colon = url.find(':');
    return colon == std::string_view::npos || url.find_first_of("/?#") < colon;
}

// The entity that stands for `c` in the output, or nothing when `c` stands as
// itself; a quote needs one only inside an attribute value.
const char* entity_for(char c, bool in_attribute) {
    switch (c) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case '"':
            return in_attribute ? "&quot;" : nullptr;
        default:
            return nullptr;
    }
}

// The length of the character starting `text` when HTML forbids it in a page
// (controls other than white space, C1 controls, noncharacters), else 0. A
// reference such as &#x1b; decodes to one; it is written as U+FFFD, which
// reads back as itself, so that sanitizing again changes nothing.
std::size_t forbidden_length(std::string_view text) {
    const auto first = static_cast<unsigned char>(text[0]);
    if (first < 0x20) return std::string_view("\t\n\f\r").find(text[0]) == std::string_view::npos;
    if (first == 0x7F) return 1;
    if (first < 0x80) return 0;
    const std::optional<encoding::Decoded> decoded = encoding::decode_utf8(text);
    if (!decoded) return 0;
    const char32_t c = decoded->code_point;
    const bool forbidden =
        (c >= 0x80 && c <= 0x9F) || (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
    return forbidden ? decoded->length : 0;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

void append_escaped(std::string& out, std::string_view value, bool in_attribute) {
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (const char* entity = entity_for(value[i], in_attribute)) {
            out += entity;
        } else if (const std::size_t length = forbidden_length(value.substr(i))) {
            out += kReplacement;
            i += length - 1;
        } else {
            out += value[i];
        }
    }
}

void append_attribute_value(std::string& out, std::string_view value) {
    append_escaped(out, value, true);
}

// Text escaped, every line break (CR LF, LF, CR) as one <br>.
void append_text(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const char* entity = entity_for(text[i], false)) {
            out += entity;
            continue;
        }
        switch (text[i]) {
            case '\r':
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
                out += "<br>";
                break;
            case '\n':
                out += "<br>";
                break;
            default:
                if (const std::size_t length = forbidden_length(text.substr(i))) {
                    out += kReplacement;
                    i += length - 1;
                } else {
                    out += text[i];
                }
        }
    }
}

void append_link(std::string& out, std::string_view href, std::string_view text) {
    out += "<a href=\"";
    append_attribute_value(out, href);
    out += "\" rel=\"nofollow ugc\">";
    append_text(out, text);
    out += "</a>";
}

bool is_ascii_alnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Where a plain address starting at `text` ends. It is ASCII: Japanese text
// (「。」 or words) right after an address is common and not part of it.
std::size_t address_length(std::string_view text) {
    std::size_t end = 0;
    while (end < text.size()) {
        const auto c = static_cast<unsigned char>(text[end]);
        if (c <= 0x20 || c >= 0x7F || c == '<' || c == '>' || c == '"') break;
        ++end;
    }
    // Punctuation closing the sentence, and brackets the address did not open.
    while (end > 0) {
        const char last = text[end - 1];
        const std::string_view url = text.substr(0, end);
        const auto unbalanced = [&](char open, char close) {
            return last == close && std::count(url.begin(), url.end(), close) >
                                        std::count(url.begin(), url.end(), open);
        };
        if (std::string_view(".,:;!?'*").find(last) != std::string_view::npos ||
            unbalanced('(', ')') || unbalanced('[', ']'))
            --end;
        else
            break;
    }
    return end > scheme_length(text) ? end : 0;
}

// Text with its plain http(s) addresses as links.
void append_linked_text(std::string& out, std::string_view text) {
    std::size_t written = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const bool word_start = i == 0 || !is_ascii_alnum(text[i - 1]);
        const std::size_t length =
            word_start && scheme_length(text.substr(i)) ? address_length(text.substr(i)) : 0;
        if (length == 0) {
            ++i;
            continue;
        }
        append_text(out, text.substr(written, i - written));
        append_link(out, text.substr(i, length), text.substr(i, length));
        i += length;
        written = i;
    }
    append_text(out, text.substr(written));
}

// The kept tags and the text between them. Text is gathered across unwrapped
// and dropped tags before links are looked for, so that what is written reads
// the same when sanitized again.
class Writer {
public:
    bool enter(const FragmentNode& node) {
        if (is_text(node)) {
            pending_ += node.name;
            return false;
        }
        switch (kind_of(node)) {
            case Kind::drop:
                return false;
            case Kind::line_break:
                markup("<br>");
                return false;
            case Kind::image:
                image(node);
                return false;
            case Kind::plain:
                markup("<");
                out_ += node.name;
                out_ += ">";
                return true;
            case Kind::link: {
                // A link within a link cannot be written; the parser keeps them apart, but
                // only for <a> written as such.
                const std::string href = browser_url(node.attribute("href"));
                if (link_node_ || scheme_length(href) == 0) return true;
                markup("<a href=\"");
                append_attribute_value(out_, href);
                out_ += "\" rel=\"nofollow ugc\">";
                link_node_ = &node;
                link_href_ = href;
                link_named_ = false;
                return true;
            }
            case Kind::unwrap:
                return true;
        }
        return true;
    }

    void leave(const FragmentNode& node) {
        if (is_text(node)) return;
        switch (kind_of(node)) {
            case Kind::plain:
                markup("</");
                out_ += node.name;
                out_ += ">";
                break;
            case Kind::link:
                if (&node == link_node_) {
                    flush();
                    // A link with nothing to read would be announced as nothing: it
                    // shows its address.
                    if (!link_named_) append_text(out_, link_href_);
                    markup("</a>");
                    link_node_ = nullptr;
                }
                break;
            default:
                break;
        }
    }

    std::string finish() {
        flush();
        return std::move(out_);
    }

private:
    void markup(std::string_view text) {
        flush();
        out_ += text;
    }

    void flush() {
        if (link_node_) {
            if (pending_.find_first_not_of(" \t\r\n\f") != std::string::npos) link_named_ = true;
            append_text(out_, pending_);
        } else {
            append_linked_text(out_, pending_);
        }
        pending_.clear();
    }

    void image(const FragmentNode& node) {
        const std::string src = browser_url(node.attribute("src"));
        if (scheme_length(src) == 0 && !is_relative(src)) return;
        markup("<img src=\"");
        append_attribute_value(out_, src);
        out_ += "\" alt=\"";
        const std::string_view alt = node.attribute("alt");
        append_attribute_value(out_, alt);
        out_ += "\">";
        if (alt.find_first_not_of(" \t\r\n\f") != std::string_view::npos) link_named_ = true;
    }

    std::string out_;
    std::string pending_;
    const FragmentNode* link_node_ = nullptr;  // the <a> being written
    std::string link_href_;                    // its address
    bool link_named_ = false;                  // it holds text or an image with a text
};

}  // namespace

std::string escape(std::string_view text, bool in_attribute) {
    std::string out;
    out.reserve(text.size());
    append_escaped(out, text, in_attribute);
    return out;
}

std::string http_address(std::string_view url) {
    std::string address = browser_url(url);
    if (scheme_length(address) == 0 || address.size() == scheme_length(address)) return {};
    return address;
}

std::string sanitize(std::string_view utf8_fragment) {
    Writer writer;
    walk(
        parsed(utf8_fragment), [&](const FragmentNode& node) { return writer.enter(node); },
        [&](const FragmentNode& node) { writer.leave(node); });
    return writer.finish();
}

std::string to_text(std::string_view utf8_fragment) {
    std::string out;
    walk(
        parsed(utf8_fragment),
        [&](const FragmentNode& node) {
            if (is_text(node)) {
                const std::string_view text = node.name;
                for (std::size_t i = 0; i < text.size(); ++i) {
                    if (text[i] != '\r') {
                        out += text[i];
                    } else if (i + 1 == text.size() || text[i + 1] != '\n') {
                        out += '\n';
                    }
                }
                return false;
            }
            switch (kind_of(node)) {
                case Kind::line_break:
                    out += '\n';
                    return false;
                case Kind::drop:
                case Kind::image:
                    return false;
                default:
                    return true;
            }
        },
        [](const FragmentNode&) {});
    return out;
}

}  // namespace mirevo::html

namespace mirevo::html {

namespace {

// Whether the Unicode character starting `text` counts as punctuation or
// white space for CommonMark's emphasis rules (ASCII punctuation, the general
// punctuation block, CJK and full-width punctuation), or `text` is empty.
bool punctuation_or_space_at(std::string_view text) {
    const std::optional<encoding::Decoded> decoded = encoding::decode_utf8(text);
    if (!decoded) return true;
    const char32_t c = decoded->code_point;
    if (c <= 0x7F)
        return !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
    return c == 0xA0 || (c >= 0x2000 && c <= 0x206F) || (c >= 0x3000 && c <= 0x303F) ||
           (c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) ||
           (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF65) || c == 0x30FB;
}

std::string_view last_character(std::string_view text) {
    std::size_t start = text.size();
    while (start > 0) {
        --start;
        if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80) break;
    }
    return text.substr(start);
}

// Every ASCII punctuation character escaped: CommonMark lets any of them be,
// and then none of them starts markup.
void escape_markdown(std::string& out, std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && c != ' ' && c != '\t' &&
            punctuation_or_space_at(std::string_view(&c, 1))) {
            out += '\\';
        }
        out += c == '\t' ? ' ' : c;
    }
}

// Characters that would end or split a link's destination, percent-encoded.
std::string markdown_destination(std::string_view url) {
    std::string out;
    for (const char c : url) {
        if (c == '(' || c == ')' || c == ' ' || c == '<' || c == '>' || c == '\\') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += '%';
            out += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            out += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

bool is_emphasis(std::string_view name) {
    return name == "b" || name == "strong" || name == "i" || name == "em";
}

// One element being written: its Markdown so far, and its plain text, which
// decides whether emphasis around it can be read.
struct Open {
    const FragmentNode* node = nullptr;
    std::string markdown;
    std::string text;
};

class MarkdownWriter {
public:
    MarkdownWriter() { open_.push_back({}); }

    bool enter(const FragmentNode& node) {
        if (is_text(node)) {
            escape_markdown(top().markdown, node.name);
            top().text += node.name;
            return false;
        }
        if (node.type != FragmentNode::Type::element) return true;
        if (node.name == "br") {
            top().markdown += "\\\n";
            top().text += '\n';
            return false;
        }
        if (node.name == "img") {
            std::string alt;
            escape_markdown(alt, node.attribute("alt"));
            top().markdown += "![" + alt + "](" + markdown_destination(node.attribute("src")) + ")";
            return false;
        }
        if (node.name == "a" || is_emphasis(node.name)) open_.push_back({&node, {}, {}});
        return true;
    }

    void leave(const FragmentNode& node) {
        if (open_.size() < 2 || open_.back().node != &node) return;
        Open inner = std::move(open_.back());
        open_.pop_back();
        top().markdown += wrapped(node, inner);
        top().text += inner.text;
    }

    std::string finish() {
        std::string out = std::move(top().markdown);
        // A break at the end of a paragraph is not a break in CommonMark.
        while (out.ends_with("\\\n")) out.resize(out.size() - 2);
        return out;
    }

private:
    Open& top() { return open_.back(); }

    static std::string wrapped(const FragmentNode& node, const Open& inner) {
        if (node.name == "a") {
            return "[" + inner.markdown + "](" + markdown_destination(node.attribute("href")) + ")";
        }
        const std::string_view mark = node.name == "b" || node.name == "strong" ? "**" : "*";
        // Emphasis opens only before, and closes only after, a character that
        // is not punctuation or white space, whatever stands around it.
        const bool readable = !inner.text.empty() && !punctuation_or_space_at(inner.text) &&
                              !punctuation_or_space_at(last_character(inner.text)) &&
                              inner.markdown.find('\n') == std::string::npos;
        if (!readable) return inner.markdown;
        return std::string(mark) + inner.markdown + std::string(mark);
    }

    std::vector<Open> open_;
};

}  // namespace

std::string to_markdown(std::string_view utf8_fragment) {
    MarkdownWriter writer;
    walk(
        parse_fragment(sanitize(utf8_fragment)),
        [&](const FragmentNode& node) { return writer.enter(node); },
        [&](const FragmentNode& node) { writer.leave(node); });
    return writer.finish();
}

}  // namespace mirevo::html
