// The fragment parsed by gumbo, the HTML5 parsing algorithm as a native library.

#include <gumbo.h>

#include <cctype>

#include "html/fragment.h"

namespace mirevo::html {
namespace {

class Parsed {
public:
    explicit Parsed(std::string_view utf8) {
        options_.fragment_context = GUMBO_TAG_DIV;
        output_ = gumbo_parse_with_options(&options_, utf8.data(), utf8.size());
    }
    ~Parsed() { gumbo_destroy_output(&options_, output_); }
    Parsed(const Parsed&) = delete;
    Parsed& operator=(const Parsed&) = delete;

    const GumboNode* root() const { return output_->root; }

private:
    GumboOptions options_ = kGumboDefaultOptions;
    GumboOutput* output_;
};

// The local name as the DOM gives it: gumbo's for the tags it knows, else the
// tag as written, in lower case.
std::string element_name(const GumboElement& element) {
    if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
    GumboStringPiece piece = element.original_tag;
    gumbo_tag_from_original_text(&piece);
    std::string name(piece.data, piece.length);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

FragmentNode node_of(const GumboNode& node) {
    FragmentNode out;
    switch (node.type) {
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            const GumboElement& element = node.v.element;
            out.type = element.tag_namespace == GUMBO_NAMESPACE_HTML ? FragmentNode::Type::element
                                                                     : FragmentNode::Type::foreign;
            out.name = element_name(element);
            for (unsigned i = 0; i < element.attributes.length; ++i) {
                const auto* attribute =
                    static_cast<const GumboAttribute*>(element.attributes.data[i]);
                out.attributes.emplace_back(attribute->name, attribute->value);
            }
            break;
        }
        case GUMBO_NODE_COMMENT:
            out.type = FragmentNode::Type::comment;
            break;
        default:  // text, white space, CDATA
            out.type = FragmentNode::Type::text;
            out.name = node.v.text.text;
    }
    return out;
}

// The children a DOM would show: a <template>'s are its content, not its children.
const GumboVector* children_of(const GumboNode& node) {
    return node.type == GUMBO_NODE_ELEMENT ? &node.v.element.children : nullptr;
}

}  // namespace

Fragment parse_fragment(std::string_view utf8) {
    const Parsed parsed(utf8);
    Fragment fragment;
    struct Frame {
        const GumboNode* node;
        std::size_t index;  // in `fragment`; none for the root
        unsigned next;
    };
    std::vector<Frame> stack{{parsed.root(), 0, 0}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        const GumboVector* children = children_of(*top.node);
        if (!children || top.next == children->length) {
            if (stack.size() > 1) fragment[top.index].end = fragment.size();
            stack.pop_back();
            continue;
        }
        const auto* child = static_cast<const GumboNode*>(children->data[top.next++]);
        fragment.push_back(node_of(*child));
        fragment.back().end = fragment.size();
        if (children_of(*child)) stack.push_back({child, fragment.size() - 1, 0});
    }
    return fragment;
}

}  // namespace mirevo::html
