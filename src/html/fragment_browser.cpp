// The fragment parsed by the browser's own HTML parser, in the browser
// edition. The module's parseFragment (web/core/parse_fragment.js, or a
// stand-in given to the module, as node's tests give parse5) returns the
// nodes as one string of tokens, each ended by a NUL:
//   "<" name namespace count (attribute name, value) × count   an element opens
//   ">"                                                        it closes
//   "t" text          a text node
//   "!"               a comment
// where namespace is "h" for HTML and "f" for SVG or MathML.

#include <emscripten/val.h>

#include <charconv>

#include "html/fragment.h"

namespace mirevo::html {
namespace {

// Line ends as the parser's input stream makes them before it reads: CR LF
// and a lone CR each a LF.
std::string with_line_feeds(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] != '\r') {
            out += utf8[i];
        } else {
            out += '\n';
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
        }
    }
    return out;
}

// A text with no markup, no reference and no NUL (which the parser drops) is
// one text node as it stands: no need to ask the browser.
bool is_plain_text(std::string_view utf8) {
    return utf8.find_first_of(std::string_view("<&\0", 3)) == std::string_view::npos;
}

class Tokens {
public:
    explicit Tokens(std::string_view stream) : rest_(stream) {}
    bool empty() const { return rest_.empty(); }
    std::string_view next() {
        const std::size_t end = rest_.find('\0');
        const std::string_view token = rest_.substr(0, end);
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        return token;
    }

private:
    std::string_view rest_;
};

}  // namespace

Fragment parse_fragment(std::string_view raw) {
    Fragment fragment;
    std::string utf8 = with_line_feeds(raw);
    if (is_plain_text(utf8)) {
        if (!utf8.empty()) fragment.push_back({FragmentNode::Type::text, std::move(utf8), {}, 1});
        return fragment;
    }
    const std::string stream =
        emscripten::val::module_property("parseFragment")(utf8).as<std::string>();
    Tokens tokens(stream);
    std::vector<std::size_t> open;
    while (!tokens.empty()) {
        const std::string_view kind = tokens.next();
        if (kind == ">") {
            if (open.empty()) break;
            fragment[open.back()].end = fragment.size();
            open.pop_back();
            continue;
        }
        FragmentNode node;
        if (kind == "<") {
            node.name = tokens.next();
            node.type =
                tokens.next() == "h" ? FragmentNode::Type::element : FragmentNode::Type::foreign;
            const std::string_view count_token = tokens.next();
            std::size_t count = 0;
            std::from_chars(count_token.data(), count_token.data() + count_token.size(), count);
            for (std::size_t i = 0; i < count && !tokens.empty(); ++i) {
                std::string name(tokens.next());
                node.attributes.emplace_back(std::move(name), tokens.next());
            }
            open.push_back(fragment.size());
        } else if (kind == "t") {
            node.name = tokens.next();
        } else {
            node.type = FragmentNode::Type::comment;
        }
        fragment.push_back(std::move(node));
        fragment.back().end = fragment.size();
    }
    // Elements the stream left open end with it.
    for (const std::size_t index : open) fragment[index].end = fragment.size();
    return fragment;
}

}  // namespace mirevo::html
