#include "html/page_texts.h"

#include <gumbo.h>

#include <utility>
#include <vector>

namespace mirevo::html {

namespace {

// Whitespace as the page's reader sees it: any run is one space.
class CollapsedText {
public:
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

}  // namespace

PageTexts page_texts(std::string_view utf8_document, const std::set<std::string>& ids) {
    const std::string document(utf8_document);  // gumbo wants it to stay put
    GumboOutput* output =
        gumbo_parse_with_options(&kGumboDefaultOptions, document.data(), document.size());
    PageTexts texts;
    std::vector<const GumboNode*> stack{output->document};
    bool title_found = false;
    while (!stack.empty()) {
        const GumboNode* node = stack.back();
        stack.pop_back();
        if (node->type == GUMBO_NODE_ELEMENT) {
            if (node->v.element.tag == GUMBO_TAG_TITLE && !title_found) {
                texts.title = text_below(*node);
                title_found = true;
            }
            if (const char* id = id_of(*node);
                id && ids.contains(id) && !texts.by_id.contains(id)) {
                texts.by_id.emplace(id,
                                    ElementText{text_below(*node), node->v.element.start_pos.line});
            }
        }
        if (const GumboVector* children = children_of(*node)) {
            for (unsigned i = children->length; i > 0; --i) {
                stack.push_back(static_cast<const GumboNode*>(children->data[i - 1]));
            }
        }
    }
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return texts;
}

}  // namespace mirevo::html
