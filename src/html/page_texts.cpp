/*
 * Pulls a page's title and the text of each requested item by cutting each out as a small piece
 * and parsing only that piece with gumbo, as a <div>'s children. page_texts finds each id's tag
 * with tag_with, ends the piece at the next id's tag or at last_end, and stops at the first piece
 * parsable rejects. element_text then parses the piece and walks it without recursion to the first
 * element the predicate picks, whose text CollapsedText gathers. One Lines counter serves the
 * whole loop, so it must be asked for offsets in nondecreasing order.
 */
#include "html/page_texts.h"

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace mirevo::html {

namespace {

// Whitespace as the page's reader sees it: any run is one space.
class CollapsedText {
public:
    // A space is only remembered, and is written before the next non-space character, so leading
    // and trailing runs vanish: "  a \n b " gives "a b".
    void add(std::string_view text) {
        for (const char c : text) {
            const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
            if (space) {
                pending_space_ = !out_.empty();
            } else {
                if (pending_space_) out_ += ' ';
                pending_space_ = false;
                out_ += c;
            }
        }
    }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
    bool pending_space_ = false;
};

// Unlike the sanitizer's fragment, a <template>'s content counts here, and a document node is
// walked too.
const GumboVector* children_of(const GumboNode& node) {
    if (node.type == GUMBO_NODE_ELEMENT || node.type == GUMBO_NODE_TEMPLATE) {
        return &node.v.element.children;
    }
    if (node.type == GUMBO_NODE_DOCUMENT) return &node.v.document.children;
    return nullptr;
}

bool is_text(const GumboNode& node) {
    return node.type == GUMBO_NODE_TEXT || node.type == GUMBO_NODE_WHITESPACE ||
           node.type == GUMBO_NODE_CDATA;
}

// The text below `top`, walked without recursion so that no nesting depth
// can exhaust the stack.
std::string text_below(const GumboNode& top) {
    CollapsedText text;
    // Children are pushed last first, so that popping yields them in document order.
    std::vector<const GumboNode*> stack{&top};
    while (!stack.empty()) {
        const GumboNode* node = stack.back();
        stack.pop_back();
        if (is_text(*node)) {
            text.add(node->v.text.text);
            continue;
        }
        if (const GumboVector* children = children_of(*node)) {
            for (unsigned i = children->length; i > 0; --i) {
                stack.push_back(static_cast<const GumboNode*>(children->data[i - 1]));
            }
        }
    }
    return text.take();
}

const char* id_of(const GumboNode& node) {
    if (node.type != GUMBO_NODE_ELEMENT) return nullptr;
    const GumboAttribute* id = gumbo_get_attribute(&node.v.element.attributes, "id");
    return id ? id->value : nullptr;
}

// Start tags, counted roughly: what makes gumbo's work grow faster than the text.
std::size_t tags_in(std::string_view piece) {
    // Only '<' followed by an ASCII letter counts: "</b>" and "a < b" add nothing, "<b>" adds one.
    std::size_t tags = 0;
    for (std::size_t at = piece.find('<'); at != std::string_view::npos;
         at = piece.find('<', at + 1)) {
        if (at + 1 < piece.size() && std::isalpha(static_cast<unsigned char>(piece[at + 1]))) {
            ++tags;
        }
    }
    return tags;
}

bool parsable(std::string_view piece) {
    return piece.size() <= kMaxPieceBytes && tags_in(piece) <= kMaxPieceTags;
}

// The first element of `piece` that `wanted` picks, parsed as a <div>'s
// children, with its text; `line` is the piece's first line in the page.
template <class Wanted>
std::optional<ElementText> element_text(std::string_view piece, std::size_t line, Wanted wanted) {
    // gumbo's nodes point into this buffer, which must outlive gumbo_destroy_output below.
    const std::string text(piece);  // gumbo wants it to stay put
    GumboOptions options = kGumboDefaultOptions;
    options.fragment_context = GUMBO_TAG_DIV;
    GumboOutput* output = gumbo_parse_with_options(&options, text.data(), text.size());
    std::optional<ElementText> found;
    std::vector<const GumboNode*> stack{output->root};
    while (!stack.empty() && !found) {
        const GumboNode* node = stack.back();
        stack.pop_back();
        if (node->type == GUMBO_NODE_ELEMENT && wanted(*node)) {
            found = ElementText{text_below(*node), line + node->v.element.start_pos.line - 1};
        } else if (const GumboVector* children = children_of(*node)) {
            for (unsigned i = children->length; i > 0; --i) {
                stack.push_back(static_cast<const GumboNode*>(children->data[i - 1]));
            }
        }
    }
    gumbo_destroy_output(&options, output);
    return found;
}

// Lines of a page counted as the reading moves on, so that the page is counted once.
class Lines {
public:
    explicit Lines(std::string_view page) : page_(page) {}
    // Only the newlines between the last offset asked for and this one are counted. For "a\nb",
    // at(0) is 1 and then at(2) is 2.
    std::size_t at(std::size_t offset) {
        line_ += static_cast<std::size_t>(
            std::count(page_.begin() + counted_, page_.begin() + offset, '\n'));
        counted_ = offset;
        return line_;
    }

private:
    std::string_view page_;
    std::size_t counted_ = 0;
    std::size_t line_ = 1;
};

// Where the tag holding `attribute` (id="q1") starts, searching from `from`:
// text never holds a raw "<", so an occurrence in text is passed over.
std::size_t tag_with(std::string_view page, std::string_view attribute, std::size_t from) {
    for (std::size_t at = page.find(attribute, from); at != std::string_view::npos;
         at = page.find(attribute, at + 1)) {
        // The match is inside a tag when the nearest '<' before it comes after the nearest '>' and
        // lies at or past `from`. In "</p> id=\"q1\"" the '>' is nearer, so the match is skipped.
        const std::size_t open = page.rfind('<', at);
        const std::size_t close = page.rfind('>', at);
        if (open != std::string_view::npos && open >= from &&
            (close == std::string_view::npos || close < open)) {
            return open;
        }
    }
    return std::string_view::npos;
}

std::optional<ElementText> title_of(std::string_view page) {
    // With no "<title>", open is npos, the find below starts past the end and returns npos, and
    // the result is nullopt.
    const std::size_t open = page.find("<title>");
    const std::size_t close = page.find("</title>", open);
    if (close == std::string_view::npos) return std::nullopt;
    // 8 is the length of "</title>", so the piece includes the closing tag.
    const std::string_view piece = page.substr(open, close + 8 - open);
    if (!parsable(piece)) return std::nullopt;
    return element_text(piece, Lines(page).at(open), [](const GumboNode& node) {
        return node.v.element.tag == GUMBO_TAG_TITLE;
    });
}

}  // namespace

PageTexts page_texts(std::string_view utf8_document, const std::vector<std::string>& ids,
                     std::string_view last_end) {
    PageTexts texts;
    texts.title = title_of(utf8_document);
    Lines lines(utf8_document);
    // With no ids, start is npos and the loop never runs.
    std::size_t start =
        ids.empty() ? std::string_view::npos : tag_with(utf8_document, "id=\"" + ids[0] + "\"", 0);
    for (std::size_t i = 0; i < ids.size() && start != std::string_view::npos; ++i) {
        std::size_t end = i + 1 < ids.size()
                              ? tag_with(utf8_document, "id=\"" + ids[i + 1] + "\"", start + 1)
                              : utf8_document.find(last_end, start);
        // The unclamped end is kept: when the next tag or last_end is missing, this piece runs to
        // the page's end and start becomes npos, ending the loop after this item.
        const std::size_t next = end;
        if (end == std::string_view::npos) end = utf8_document.size();
        const std::string_view piece = utf8_document.substr(start, end - start);
        const std::size_t line = lines.at(start);
        // A piece too large ends the list rather than being skipped, so the items stay a prefix of
        // `ids`.
        if (!parsable(piece)) break;
        const auto item = element_text(piece, line, [&](const GumboNode& node) {
            const char* id = id_of(node);
            return id && ids[i] == id;
        });
        if (!item) break;
        texts.items.push_back(*item);
        start = next;
    }
    return texts;
}

}  // namespace mirevo::html
